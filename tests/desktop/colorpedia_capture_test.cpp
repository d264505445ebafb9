// Taking a colour from a shade chart the way a user does, on a real X server with real input:
// open the Colorpedia and the red shades from the main window, capture over a swatch, pick in
// the container. The colour taken is exactly the swatch's named value.

#include "desktop_helpers.h"

#include "find_control.h"
#include "platform/x11/x11_screen_source.h"
#include "test_services.h"
#include "ui/app_state.h"
#include "ui/colorpedia/colorpedia.h"
#include "ui/colorpedia/shade_chart_data.h"
#include "ui/colorpedia/shade_window.h"
#include "ui/main_window/form1.h"
#include "ui/widgets/chameleon_button.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/picture_surface.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace korvell::test {
namespace {

// Gives the one visible top-level window of type T, or null when there is none or more than one.
// Callers wrap it in WaitFor, so it is retried until exactly one such window shows.
template <typename T> T* OnlyWindow() {
    T* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<T*>(widget); window != nullptr && window->isVisible()) {
            if (found != nullptr) {
                return nullptr; // more than one
            }
            found = window;
        }
    }
    return found;
}

// Builds xdotool arguments that move the real pointer to a point in global screen coordinates,
// which is why callers map widget points with mapToGlobal first.
QStringList MoveTo(QPoint p) {
    return {"mousemove", QString::number(p.x()), QString::number(p.y())};
}

// Clicks the middle of a widget with the real pointer.
bool ClickOn(QWidget* widget) {
    return Xdotool(MoveTo(widget->mapToGlobal(widget->rect().center()))) && Xdotool({"click", "1"});
}

// Whether the screen shows one colour all over a small square around a point.
bool ScreenShows(ScreenSource& screen, QPoint centre, PackedColor colour) {
    // Reads a 5 x 5 square from the screen, two pixels each way from the centre. One stray pixel
    // of another colour fails the check, so a swatch partly covered or not yet painted does not
    // pass.
    QImage copy(5, 5, QImage::Format_RGB32);
    if (!screen.StretchCopy(QRect(centre - QPoint(2, 2), QSize(5, 5)), copy)) {
        return false;
    }
    // PackedColor holds red in its low byte, then green, then blue. For example, 0x336699 gives
    // red 0x99, green 0x66 and blue 0x33. Only the low 24 bits are compared, so alpha never
    // matters.
    const QRgb expected = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    for (int y = 0; y < copy.height(); ++y) {
        for (int x = 0; x < copy.width(); ++x) {
            if ((copy.pixel(x, y) & 0xFFFFFF) != (expected & 0xFFFFFF)) {
                return false;
            }
        }
    }
    return true;
}

class ColorpediaCaptureTest : public ::testing::Test {
protected:
    // Fixed places keep the main window and the shade chart apart, so that neither covers the
    // swatch or the capture button.
    static constexpr QPoint kFormAt{1100, 300};
    static constexpr QPoint kShadesAt{40, 60};

    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X server: run under scripts/test.sh (Xvfb)";
        }
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
            GTEST_SKIP() << "needs xdotool for real input";
        }
        // The X screen source is created only after both skips. TearDown relies on this: a
        // non-null screen means xdotool was found.
        screen = CreateX11ScreenSource();
        if (!screen->CanReadScreen()) {
            GTEST_SKIP() << "the X server's screen cannot be read";
        }
        Form1Services real = services.ForForm1();
        // The form's capture reads the real X screen rather than a test source, so it sees the
        // shade window another widget painted.
        real.screenSource = *screen;
        form = std::make_unique<Form1>(state, real);
        form->OpenOnBlack();
        form->show();
        form->move(kFormAt);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Moving a shown window is not instant on a real server, so the test waits until the
        // geometry reports the requested corner.
        ASSERT_TRUE(WaitFor([&] { return form->geometry().topLeft() == kFormAt; }));
    }

    void TearDown() override {
        if (screen != nullptr) {
            // A case that fails mid-drag would leave the real button held for the next case, so it
            // is released here.
            Xdotool({"mouseup", "1"});
        }
        form.reset();
    }

    // During a capture the form is hidden and TmrGrab ticks; at rest the form is visible and the
    // timer is stopped.
    bool Idle() const { return form->isVisible() && !form->TmrGrab()->isActive(); }
    bool Capturing() const { return !form->isVisible() && form->TmrGrab()->isActive(); }
    QRgb ContainerCentre() const {
        // The pixel the container shows for the screen point under the pointer. The test treats
        // (354, 66) as the middle of the container's image.
        return Control<PictureSurface>(*form, "p1")->Image().pixel(354, 66);
    }

    std::unique_ptr<ScreenSource> screen;
    TestServices services;
    AppState state;
    std::unique_ptr<Form1> form;
};

TEST_F(ColorpediaCaptureTest, CaptureOverARedSwatchPicksItsNamedValue) {
    // "Cannot Decide? Launch Colorpedia", then "View Red Color Shades".
    ASSERT_TRUE(ClickOn(Control<LinkLabel>(*form, "Label5")));
    Colorpedia* colorpedia = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (colorpedia = OnlyWindow<Colorpedia>()) != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(colorpedia));
    auto* redLink = colorpedia->findChild<LinkLabel*>(QStringLiteral("Label8"));
    ASSERT_NE(redLink, nullptr);
    ASSERT_TRUE(ClickOn(redLink));
    ShadeWindow* shades = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (shades = OnlyWindow<ShadeWindow>()) != nullptr; }));
    // The shade window's object name tells which family it shows; the link clicked is expected to
    // open the red one.
    EXPECT_EQ(shades->objectName(), QStringLiteral("red"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shades));
    // Out of the way of the main window; the Colorpedia may go, the shades stay.
    shades->move(kShadesAt);
    colorpedia->close();
    ASSERT_TRUE(WaitFor([&] { return shades->geometry().topLeft() == kShadesAt; }));

    const ShadeFamily& red = shades->Family();
    const std::size_t index = 12; // a swatch in the middle of the chart
    // Guards the index so a shorter chart fails the test here rather than reading past the swatch
    // list.
    ASSERT_LT(index, red.swatches.size());
    const PackedColor value = red.swatches[index].value;
    const QPoint swatch = shades->mapToGlobal(shades->SwatchRects().at(index).center());
    // Up to ten seconds, because the chart must actually be on the screen before a capture can
    // copy it.
    ASSERT_TRUE(WaitFor([&] { return ScreenShows(*screen, swatch, value); }, 10000))
        << "the chart is on the screen";

    // Press the capture button, drag over the swatch, let go there.
    ChameleonButton* button = Control<ChameleonButton>(*form, "cmdScreen");
    const QPoint buttonCentre = button->mapToGlobal(button->rect().center());
    ASSERT_TRUE(Xdotool(MoveTo(buttonCentre)));
    // The press is sent only once the pointer is really over the button; otherwise it could land
    // elsewhere.
    ASSERT_TRUE(WaitFor([&] { return screen->PointerPosition() == buttonCentre; }));
    ASSERT_TRUE(Xdotool({"mousedown", "1"}));
    ASSERT_TRUE(WaitFor([&] { return Capturing(); }));
    ASSERT_TRUE(Xdotool(MoveTo(swatch)));
    const QRgb expected = qRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    // The capture copies the screen around the pointer into the container, so its middle takes the
    // swatch colour once a tick has run.
    ASSERT_TRUE(WaitFor([&] { return (ContainerCentre() & 0xFFFFFF) == (expected & 0xFFFFFF); }))
        << "a tick copies the swatch around the pointer";
    ASSERT_TRUE(Xdotool({"mouseup", "1"}));
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    // Pick in the container, where the swatch shows.
    PictureSurface* p1 = Control<PictureSurface>(*form, "p1");
    // The image is drawn inside the surface's border, so the border is added to reach the same
    // pixel in widget coordinates.
    const QPoint inContainer =
        p1->mapToGlobal(QPoint(354, 66) + QPoint(p1->Border(), p1->Border()));
    ASSERT_TRUE(Xdotool(MoveTo(inContainer)));
    ASSERT_TRUE(Xdotool({"click", "1"}));
    // The scroll bars are polled until they compose the swatch value, and only then is the
    // gradient hold awaited. This way the exact checks below run on settled values.
    ASSERT_TRUE(WaitFor([&] {
        return ComposeColor(Control<QScrollBar>(*form, "hsbred")->value(),
                            Control<QScrollBar>(*form, "hsbgreen")->value(),
                            Control<QScrollBar>(*form, "hsbblue")->value()) == value;
    }));
    ASSERT_TRUE(WaitFor([&] { return !form->HoldGradient(); }));
    EXPECT_EQ(Control<QScrollBar>(*form, "hsbred")->value(), value & 0xFF);
    EXPECT_EQ(Control<QScrollBar>(*form, "hsbgreen")->value(), (value >> 8) & 0xFF);
    EXPECT_EQ(Control<QScrollBar>(*form, "hsbblue")->value(), (value >> 16) & 0xFF);
    // The text shows the components as decimal red-green-blue joined by hyphens. For example,
    // 0x336699 gives "153-102-51".
    EXPECT_EQ(Control<QLineEdit>(*form, "txtShCol")->text(), QStringLiteral("%1-%2-%3")
                                                                 .arg(value & 0xFF)
                                                                 .arg((value >> 8) & 0xFF)
                                                                 .arg((value >> 16) & 0xFF));
    EXPECT_EQ(OnlyWindow<ShadeWindow>(), shades) << "the shades outlive the Colorpedia";
}

} // namespace
} // namespace korvell::test
