#include "desktop_helpers.h"

#include "find_control.h"
#include "platform/stretch_copy.h"
#include "platform/x11/x11_screen_source.h"
#include "test_services.h"
#include "ui/app_state.h"
#include "ui/main_window/form1.h"
#include "ui/widgets/chameleon_button.h"
#include "ui/widgets/picture_surface.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace korvell::test {
namespace {

// Stands for another program's window; run only by the tests below, as a process of its own.
TEST(ForeignPatternWindow, DISABLED_Show) {
    ShowForeignWindowAndWait();
}

// A real capture on a real X server with real input: the user presses the capture button, drags
// over another program's window and lets go there.
class Form1DesktopCaptureTest : public ::testing::Test {
protected:
    static constexpr QPoint kPatternAt{50, 100};
    static constexpr QPoint kFormAt{1100, 300};

    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X server";
        }
        screen = CreateX11ScreenSource();
        ASSERT_TRUE(screen->CanReadScreen());

        pattern = PatternPicture(800, 300);
        patternWindow = std::make_unique<ForeignWindow>("ForeignPatternWindow.DISABLED_Show",
                                                        QRect(kPatternAt, pattern.size()));
        ASSERT_TRUE(patternWindow->Started());

        Form1Services real = services.ForForm1();
        real.screenSource = *screen;
        form = std::make_unique<Form1>(state, real);
        form->OpenOnBlack();
        form->show(); // centred on the screen the first time: move it off the pattern
        form->move(kFormAt);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(WaitFor([&] { return form->geometry().topLeft() == kFormAt; }));

        // The pattern is on the screen when a 1:1 copy of it matches.
        const QRect where(kPatternAt, pattern.size());
        ASSERT_TRUE(WaitFor(
            [&] {
                QImage copy(pattern.size(), QImage::Format_RGB32);
                return screen->StretchCopy(where, copy) && copy == pattern;
            },
            15000));
    }

    void TearDown() override {
        Xdotool({"mouseup", "1"});
        Xdotool({"mouseup", "3"});
    }

    ChameleonButton* Button() const { return Control<ChameleonButton>(*form, "cmdScreen"); }
    QPoint ButtonCentre() const { return Button()->mapToGlobal(Button()->rect().center()); }
    bool Idle() const { return form->isVisible() && !form->TmrGrab()->isActive(); }
    bool Capturing() const { return !form->isVisible() && form->TmrGrab()->isActive(); }

    static QStringList MoveTo(QPoint p) {
        return {"mousemove", QString::number(p.x()), QString::number(p.y())};
    }

    // The container's image for a copy of 590 x 66 screen pixels around `pointer` (zoom 100),
    // all of them on the pattern: every container pixel shows the screen pixel under its centre.
    QImage ExpectedEnlargement(QPoint pointer) const {
        const QRect source(pointer.x() - 295, pointer.y() - 33, 590, 66);
        EXPECT_TRUE(QRect(kPatternAt, pattern.size()).contains(source));
        QImage expected(708, 132, QImage::Format_RGB32);
        for (int y = 0; y < 132; ++y) {
            for (int x = 0; x < 708; ++x) {
                const int sx = source.x() + (2 * x + 1) * 590 / (2 * 708);
                const int sy = source.y() + (2 * y + 1) * 66 / (2 * 132);
                expected.setPixel(x, y, pattern.pixel(sx - kPatternAt.x(), sy - kPatternAt.y()));
            }
        }
        return expected;
    }

    std::unique_ptr<ScreenSource> screen;
    test::TestServices services;
    RecordingMessageBoxes& messages = services.messages;
    AppState state;
    QImage pattern;
    std::unique_ptr<ForeignWindow> patternWindow;
    std::unique_ptr<Form1> form;
};

TEST_F(Form1DesktopCaptureTest, DragOverAnotherWindowCopiesItEnlargedAndAPickTakesItsPixel) {
    ASSERT_TRUE(Xdotool(MoveTo(ButtonCentre())));
    ASSERT_TRUE(WaitFor([&] { return screen->PointerPosition() == ButtonCentre(); }));
    ASSERT_TRUE(Xdotool({"mousedown", "1"}));
    ASSERT_TRUE(WaitFor([&] { return Capturing(); })) << "the window fades out, ticks begin";

    // Over empty desktop first, then over the pattern; the release comes there, far from the
    // (hidden) button.
    ASSERT_TRUE(Xdotool(MoveTo({1500, 900})));
    const QPoint over(450, 250);
    ASSERT_TRUE(Xdotool(MoveTo(over)));
    const QImage expected = ExpectedEnlargement(over);
    ASSERT_TRUE(WaitFor([&] { return Control<PictureSurface>(*form, "p1")->Image() == expected; }))
        << "a tick copies the pattern around the pointer";
    ASSERT_TRUE(Xdotool({"mouseup", "1"}));
    ASSERT_TRUE(WaitFor([&] { return Idle(); })) << "the release brings the window back";
    EXPECT_FALSE(Button()->isDown());
    EXPECT_FALSE(Button()->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(Control<PictureSurface>(*form, "p1")->Image(), expected);
    EXPECT_EQ(Control<QScrollBar>(*form, "hsbred")->value(), 0)
        << "the capture alone picks nothing";
    EXPECT_TRUE(messages.shown.empty());

    // A press in the container picks the pixel under the pointer.
    const QPoint inImage(100, 50);
    const QRgb pixel = expected.pixel(inImage);
    const QPoint at = Control<PictureSurface>(*form, "p1")->mapToGlobal(inImage + QPoint(2, 2));
    ASSERT_TRUE(Xdotool(MoveTo(at)));
    ASSERT_TRUE(Xdotool({"mousedown", "1"}));
    ASSERT_TRUE(
        WaitFor([&] { return Control<QScrollBar>(*form, "hsbred")->value() == qRed(pixel); }));
    ASSERT_TRUE(Xdotool({"mouseup", "1"}));
    ASSERT_TRUE(WaitFor([&] { return !form->HoldGradient(); }));
    EXPECT_EQ(Control<QScrollBar>(*form, "hsbred")->value(), qRed(pixel));
    EXPECT_EQ(Control<QScrollBar>(*form, "hsbgreen")->value(), qGreen(pixel));
    EXPECT_EQ(Control<QScrollBar>(*form, "hsbblue")->value(), qBlue(pixel));
    EXPECT_EQ(Control<QLineEdit>(*form, "txtShCol")->text(),
              QStringLiteral("%1-%2-%3").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel)));
}

TEST_F(Form1DesktopCaptureTest, RightPressStartsNothing) {
    const QImage before = Control<PictureSurface>(*form, "p1")->Image();
    ASSERT_TRUE(Xdotool(MoveTo(ButtonCentre())));
    ASSERT_TRUE(Xdotool({"mousedown", "3"}));
    // Nothing is to happen, so give it time to go wrong.
    EXPECT_FALSE(WaitFor([&] { return !Idle(); }, 800));
    ASSERT_TRUE(Xdotool({"mouseup", "3"}));
    EXPECT_FALSE(WaitFor([&] { return !Idle(); }, 300));
    EXPECT_EQ(Control<PictureSurface>(*form, "p1")->Image(), before);
}

// Counts the times a widget was hidden.
class HideCounter : public QObject {
public:
    int hides = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            ++hides;
        }
        return false;
    }
};

TEST_F(Form1DesktopCaptureTest, ShortClickInsideTheFadeLeavesTheContainer) {
    const QImage before = Control<PictureSurface>(*form, "p1")->Image();
    HideCounter counter;
    form->installEventFilter(&counter);
    ASSERT_TRUE(Xdotool(MoveTo(ButtonCentre())));
    ASSERT_TRUE(WaitFor([&] { return screen->PointerPosition() == ButtonCentre(); }));
    // Press and release 100 ms apart, well inside the 500 ms fade.
    ASSERT_TRUE(Xdotool({"mousedown", "1", "sleep", "0.1", "mouseup", "1"}));
    ASSERT_TRUE(WaitFor([&] { return counter.hides == 1 && Idle(); }))
        << "the window fades out and comes back";
    // A tick would come 100 ms after the fade; none may.
    QTest::qWait(300);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Control<PictureSurface>(*form, "p1")->Image(), before);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    form->removeEventFilter(&counter);
}

} // namespace
} // namespace korvell::test
