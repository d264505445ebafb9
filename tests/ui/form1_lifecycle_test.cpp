// The main window's start: the splash first, the default palette, and the window opening on black.

#include "form1_fixture.h"

#include "find_control.h"
#include "palette_test_support.h"
#include "shell/splash.h"
#include "ui/widgets/picture_surface.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace korvell::test {
namespace {

// The splash's picture, Image1.
QLabel* SplashPicture(const Splash& splash) {
    return Control<QLabel>(splash, QStringLiteral("Image1"));
}

class Form1LoadTest : public Form1Test {
protected:
    // A program folder whose palette folder holds the default palette, or nothing.
    void UseProgramFolder(bool withDefaultPallet) {
        services.programFolder = folder.StdPath(QString());
        if (withDefaultPallet) {
            QDir(folder.Path(QString())).mkpath(QStringLiteral("Pallets"));
            folder.Write(QStringLiteral("Pallets/Windows XP.pal"), PalletBytes(DistinctColours(3)));
        }
        form = std::make_unique<Form1>(state, services.ForForm1());
    }
    void TearDown() override {
        if (form && form->SplashWindow() != nullptr) {
            delete form->SplashWindow();
        }
    }
    PalletFolder folder;
};

TEST_F(Form1LoadTest, SplashShowsFirstThenTheWindowOnceOnBlack) {
    UseProgramFolder(true);
    form->Load();
    Splash* splash = form->SplashWindow();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(splash->size(), QSize(502, 271));
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(splash->Timer1()->isActive());
    EXPECT_EQ(splash->Timer1()->interval(), 5000);
    EXPECT_TRUE(services.messages.shown.empty()) << "the default palette loaded";

    // Clicks and keys on the splash change nothing.
    Mouse(SplashPicture(*splash), QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton,
          Qt::LeftButton);
    Mouse(SplashPicture(*splash), QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton,
          Qt::NoButton);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(splash, &key);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->Timer1()->isActive());

    int shows = 0;
    struct ShowCounter : QObject {
        int& count;
        explicit ShowCounter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::Show ? 1 : 0;
            return false;
        }
    } counter(shows);
    form->installEventFilter(&counter);
    splash->Timer1Timer();
    splash->Timer1Timer(); // the timer fires once: a second tick does nothing
    form->removeEventFilter(&counter);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_FALSE(splash->Timer1()->isActive());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(shows, 1);

    // The grid shows the palette, and the window still opens on black.
    EXPECT_EQ(Surface("PicPallet")->Point(1, 1), DistinctColours(3)[0]);
    EXPECT_EQ(Bars(), (RGB{0, 0, 0}));
    EXPECT_EQ(Text(QStringLiteral("txtShCol")), "0-0-0");
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_EQ(form->ZoomValue(), 100);
}

// The program puts the splash on the screen before it makes the main window; the load sequence
// takes that splash over rather than making a second one, and its tick shows the window.
TEST_F(Form1LoadTest, LoadTakesOverASplashShownEarly) {
    UseProgramFolder(true);
    auto* early = new Splash;
    early->ShowNow();
    EXPECT_TRUE(early->isVisible());
    EXPECT_TRUE(SplashPicture(*early)->isVisible());
    // What the splash shows is its picture; the window paints it by itself too, so that it is
    // not blank while the picture widget waits to be shown.
    const QImage picture =
        SplashPicture(*early)->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(early->grab().toImage().convertToFormat(QImage::Format_RGB32), picture);
    SplashPicture(*early)->hide();
    EXPECT_EQ(early->grab().toImage().convertToFormat(QImage::Format_RGB32), picture);
    SplashPicture(*early)->show();
    form->Load(early);
    EXPECT_EQ(form->SplashWindow(), early);
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                            [](QWidget* w) { return qobject_cast<Splash*>(w) != nullptr; }),
              1);
    EXPECT_FALSE(form->isVisible());
    early->Timer1Timer();
    EXPECT_FALSE(early->isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(early->windowHandle(), nullptr) << "the hidden splash keeps no window";
}

TEST(SplashTest, AShowMainGivenAfterTheTickRunsAtOnce) {
    Splash splash;
    splash.Timer1Timer();
    int shown = 0;
    splash.SetShowMain([&] { ++shown; });
    EXPECT_EQ(shown, 1);
    splash.Timer1Timer(); // the timer fires once
    EXPECT_EQ(shown, 1);
}

// A timer may fire before its interval is over (a coarse one by up to a twentieth of it): such a
// tick must not end the splash, which waits out the rest of its five seconds.
TEST(SplashTest, AnEarlyTickWaitsOutTheRestOfTheFiveSeconds) {
    int shown = 0;
    Splash splash([&] { ++shown; });
    splash.show();
    ASSERT_TRUE(QMetaObject::invokeMethod(splash.Timer1(), "timeout")); // long before its time
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.Timer1()->isActive());
    EXPECT_GT(splash.Timer1()->remainingTime(), 4500);
    EXPECT_LE(splash.Timer1()->remainingTime(), 5000);
}

TEST_F(Form1LoadTest, MissingDefaultPalletWarnsOnceAndTheWindowStillOpensOnBlack) {
    UseProgramFolder(false);
    form->Load();
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].text,
              QStringLiteral("Failed to load the default Windows XP Pallet."));
    EXPECT_EQ(services.messages.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(services.messages.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(Surface("PicPallet")->Point(1, 1), PackedColor{0x00808080}) << "the grid stays grey";
    EXPECT_EQ(Bars(), (RGB{0, 0, 0}));
    EXPECT_EQ(Text(QStringLiteral("txtrgb(0)")), "0");
}

TEST_F(Form1LoadTest, ClosingTheWindowClosesEveryWindowHiddenOnesIncluded) {
    UseProgramFolder(true);
    form->Load();
    QPointer<Splash> splash = form->SplashWindow();
    splash->Timer1Timer(); // splash hidden, window shown
    QWidget shown;
    shown.show();
    form->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shown.isVisible());
    EXPECT_TRUE(splash.isNull()) << "the hidden splash is unloaded too";
    EXPECT_EQ(form->SplashWindow(), nullptr);
}

} // namespace
} // namespace korvell::test
