/*
 * Drives Form1's screen capture button end to end against a fake desktop portal on a private D-Bus
 * bus. SetUp paints a synthetic desktop, saves it where the fake portal hands it out, and builds a
 * Form1 whose screen source is a portal source with a short timeout and whose animations run on a
 * fake clock. Tests press the capture button, wait for the frozen-desktop overlays, send mouse
 * events to an overlay or to the pressed button, and fire the grab timer by hand. The container's
 * image is then compared with a picture computed from the same pixel function. Other cases set the
 * portal's screenshot and pick answers to cover the colour picker fallback, cancelling, timeouts
 * and the final message.
 */
#include "form1_fixture.h"

#include "fake_clock.h"
#include "fake_portal.h"
#include "find_control.h"
#include "platform/desktop.h"
#include "platform/portal/portal_screen_source.h"
#include "temp_folder.h"
#include "ui/capture/capture_geometry.h"
#include "ui/capture/capture_overlay.h"
#include "ui/capture/capture_session.h"
#include "ui/widgets/chameleon_button.h"
#include "wait_for.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include <chrono>

namespace korvell::test {
namespace {

using namespace std::chrono_literals;

// A desktop picture whose pixels all differ: the portal's screenshot in these tests.
QRgb ShotPixel(int x, int y) {
    // Red steps 3 per column and green 5 per row, both wrapping at 256, and blue packs the
    // 64-pixel block indices. For example (400, 300) gives red 1200 & 255 = 176, green 1500 & 255
    // = 220, and blue (6 << 4) | 4 = 100.
    return qRgb((3 * x) & 255, (5 * y) & 255, ((x >> 6) << 4) | ((y >> 6) & 15));
}

// Capture through the desktop portal (a fake one on a private bus) with the portal source
// forced, as on a Wayland desktop.
class Form1PortalCaptureTest : public Form1Test {
protected:
    void SetUp() override {
        // Skips rather than fails where the fake portal could not start its bus; Problem() carries
        // the reason.
        if (!portal.Running()) {
            GTEST_SKIP() << "no private D-Bus bus: " << portal.Problem().toStdString();
        }
        // The picture spans the whole virtual desktop across all screens, so each overlay's Part()
        // can be cut straight out of it.
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        shot = QImage(desktop.size(), QImage::Format_RGB32);
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                shot.setPixel(x, y, ShotPixel(x, y));
            }
        }
        // This is the file the fake portal names in its screenshot answer; tests that need a
        // different file switch the answer mode.
        portal.picturePath = QString::fromStdString(folder / "shot.png");
        ASSERT_TRUE(shot.save(portal.picturePath));

        source = CreatePortalScreenSource(portal.Address());
        // A short deadline keeps the silent-portal cases quick; the notice test raises it so the
        // notice has time to appear.
        source->SetTimeout(300ms);
        clock = std::make_shared<FakeClock>();
        services.animationClock = clock; // TestServices: no compositor
        Form1Services real = services.ForForm1();
        // Only the screen source is replaced; every other service comes from the test services.
        real.screenSource = *source;
        form = std::make_unique<Form1>(state, real);
        Open();
        form->show();
    }

    ChameleonButton* Button() const { return Find<ChameleonButton>(QStringLiteral("cmdScreen")); }
    PictureSurface* Container() const { return Surface(QStringLiteral("p1")); }
    // Pressed at (20, 10) inside the button with the left button held, which starts a capture the
    // way a user's hold does.
    void PressButton() {
        SendMouse(Button(), QEvent::MouseButtonPress, {20, 10}, Qt::LeftButton, Qt::LeftButton);
    }
    void ReleaseButton() {
        SendMouse(Button(), QEvent::MouseButtonRelease, {20, 10}, Qt::LeftButton, Qt::NoButton);
    }
    // Emits the grab timer's timeout directly, so each copy step happens exactly when a test asks,
    // without waiting on real time.
    void Tick() { QMetaObject::invokeMethod(form->Capture().GrabTimer(), "timeout"); }

    // Collects only visible overlays, so overlays hidden by an earlier capture are not counted.
    std::vector<CaptureOverlay*> Overlays() const {
        std::vector<CaptureOverlay*> shown;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* overlay = qobject_cast<CaptureOverlay*>(window);
            if (overlay != nullptr && overlay->isVisible()) {
                shown.push_back(overlay);
            }
        }
        return shown;
    }
    bool OverlayShown() const { return !Overlays().empty(); }
    // A capture is over only when all three hold: the window is back, the grab timer is stopped
    // and no overlay is visible.
    bool Idle() const {
        return form->isVisible() && !form->Capture().GrabTimer()->isActive() && !OverlayShown();
    }

    // The container's image for a capture step at `zoom` with the pointer at `pointer`: every
    // container pixel shows the desktop pixel under its centre, black beyond the desktop.
    QImage Expected(std::int16_t zoom, QPoint pointer) const {
        // This local shadows the fixture's source member and holds the desktop rectangle the
        // capture reads for this zoom and pointer.
        const auto source = CaptureSourceRect(zoom, pointer.x(), pointer.y());
        QImage expected(kCaptureAreaWidth, kCaptureAreaHeight, QImage::Format_RGB32);
        for (int y = 0; y < kCaptureAreaHeight; ++y) {
            for (int x = 0; x < kCaptureAreaWidth; ++x) {
                // Samples the centre of each container pixel with integer division. Where the
                // source width equals kCaptureAreaWidth, sx = source->x + (2x + 1) / 2 = source->x
                // + x, a one-to-one copy.
                const int sx = source->x + (2 * x + 1) * source->width / (2 * kCaptureAreaWidth);
                const int sy = source->y + (2 * y + 1) * source->height / (2 * kCaptureAreaHeight);
                expected.setPixel(x, y,
                                  shot.rect().contains(sx, sy) ? ShotPixel(sx, sy) : qRgb(0, 0, 0));
            }
        }
        return expected;
    }

    FakePortal portal;
    TempFolder folder;
    QImage shot;
    std::unique_ptr<PortalScreenSource> source;
    std::shared_ptr<FakeClock> clock;
    // A reference into the fixture's services, so tests read the messages Form1 actually showed.
    RecordingMessageBoxes& messages = services.messages;
};

TEST_F(Form1PortalCaptureTest, PressMoveAndReleaseOverTheFrozenDesktopCopyItEnlarged) {
    // Where the moves and the release arrive: on the frozen desktop (X11), or still at the
    // capture button that took the press, in the hidden window's coordinates (Wayland).
    enum class Route { Overlay, PressedButton };
    struct Case {
        const char* option;
        std::int16_t zoom;
        QPoint pointer;
        Route route;
    };
    // Each option name is paired with the zoom the test expects it to select; the pointer sets
    // where the copy is centred.
    const Case cases[] = {
        {"Option5", 100, {400, 300}, Route::Overlay},
        {"Option1", 20, {123, 457}, Route::PressedButton},
        {"Option11", 300, {400, 300}, Route::Overlay}, // larger than the desktop: black around it
        {"Option6", 120, {3, 590}, Route::PressedButton}, // the corner: black beyond the desktop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        Find<QRadioButton>(QLatin1String(c.option))->click();
        // Only the press is sent; the hold stays open until the release below.
        PressButton();
        ASSERT_TRUE(WaitFor([&] { return OverlayShown(); })) << "the screenshot is shown";
        EXPECT_FALSE(form->isVisible());
        // The screenshot must be asked for without the portal's own dialog, and the request handle
        // must end in the token the caller sent.
        EXPECT_EQ(portal.lastOptions.value(QStringLiteral("interactive")), QVariant(false));
        EXPECT_TRUE(portal.lastHandle.endsWith(
            portal.lastOptions.value(QStringLiteral("handle_token")).toString()));
        // One overlay per screen is expected.
        ASSERT_EQ(Overlays().size(), std::size_t(QGuiApplication::screens().size()));
        CaptureOverlay* overlay = Overlays().front();
        // Compares the overlay's rendering with its own part of the shot.
        EXPECT_EQ(overlay->grab().toImage().convertToFormat(QImage::Format_RGB32),
                  shot.copy(overlay->Part()))
            << "the overlay shows the desktop as it was, pixel for pixel";

        // A point of the frozen desktop as the event's receiver sees it.
        const auto send = [&](QEvent::Type type, QPoint point, Qt::MouseButton button,
                              Qt::MouseButtons buttons) {
            if (c.route == Route::Overlay) {
                SendMouse(overlay, type, point, button, buttons);
                return;
            }
            // The button that took the press still receives the events, so the overlay point goes
            // through global coordinates into the button's own coordinates.
            const QPoint global = overlay->mapToGlobal(point);
            SendMouse(Button(), type, Button()->mapFromGlobal(global), button, buttons);
        };
        // A first move and tick at (10, 10), then a second at the case's pointer, checks that the
        // later position replaces the earlier copy.
        send(QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::LeftButton);
        Tick();
        send(QEvent::MouseMove, c.pointer, Qt::NoButton, Qt::LeftButton);
        Tick();
        const QImage expected = Expected(c.zoom, c.pointer);
        EXPECT_EQ(Container()->Image(), expected);
        // The release goes by the same route as the moves.
        send(QEvent::MouseButtonRelease, c.pointer, Qt::LeftButton, Qt::NoButton);
        ASSERT_TRUE(WaitFor([&] { return Idle(); })) << "the release brings the window back";
        EXPECT_EQ(Container()->Image(), expected) << "the container keeps the last copy";
        // Capturing only fills the container; the colour bars keep their black.
        EXPECT_EQ(Bars(), (RGB{0, 0, 0})) << "the capture alone picks nothing";
    }
    EXPECT_TRUE(messages.shown.empty());

    // A pick in the container takes the frozen desktop's pixel.
    const QImage image = Container()->Image();
    // The test expects a press at (302, 62) on the container to read image pixel (300, 60).
    const QRgb pixel = image.pixel(300, 60);
    SendMouse(Container(), QEvent::MouseButtonPress, {302, 62}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Bars(), (RGB{qRed(pixel), qGreen(pixel), qBlue(pixel)}));
}

TEST_F(Form1PortalCaptureTest, AShortClickEndsTheCaptureOnceThePortalAnswered) {
    const QImage before = Container()->Image();
    PressButton();
    ReleaseButton(); // the release waited for the fade, as every input does
    // Exactly one screenshot request is allowed for the click.
    ASSERT_TRUE(WaitFor([&] { return portal.screenshotCalls == 1 && Idle(); }));
    // Gives any late overlay time to appear before checking that none did.
    QTest::qWait(100);
    EXPECT_FALSE(OverlayShown()) << "no frozen desktop waits for a further click";
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Container()->Image(), before);

    // Where the portal gives no picture, a click still runs its colour picker.
    portal.screenshot = FakePortal::ScreenshotAnswer::Failed;
    portal.pick = FakePortal::PickAnswer::Colour;
    portal.colour = QColor(1, 2, 3);
    PressButton();
    ReleaseButton();
    EXPECT_TRUE(WaitFor([&] { return Bars() == RGB{1, 2, 3}; }));
    EXPECT_TRUE(Idle());
}

TEST_F(Form1PortalCaptureTest, AHoldLostOnTheWayEndsWithTheNextClickOnTheFrozenDesktop) {
    // The desktop took the release elsewhere (a prompt of its own): the frozen desktop waits
    // for a click of its own.
    PressButton();
    ASSERT_TRUE(WaitFor([&] { return OverlayShown(); }));
    CaptureOverlay* overlay = Overlays().front();
    // A move with no button held tells the overlay the hold was lost, so it waits for a press and
    // release of its own.
    SendMouse(overlay, QEvent::MouseMove, {50, 60}, Qt::NoButton, Qt::NoButton);
    SendMouse(overlay, QEvent::MouseButtonPress, {123, 457}, Qt::LeftButton, Qt::LeftButton);
    // No option was clicked in this test, so the copy is expected at zoom 100.
    Tick();
    EXPECT_EQ(Container()->Image(), Expected(100, {123, 457}));
    SendMouse(overlay, QEvent::MouseButtonRelease, {123, 457}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(WaitFor([&] { return Idle(); }));
}

TEST_F(Form1PortalCaptureTest, WhileThePortalIsSilentANoticeSaysSoAndEscapeEndsTheWaitAtOnce) {
    portal.screenshot = FakePortal::ScreenshotAnswer::Silent;
    portal.pick = FakePortal::PickAnswer::Colour; // must never be asked
    source->SetTimeout(1500ms);                   // long enough for the notice to show
    // Finds the visible wait notice by its object name, or returns null once it is gone.
    const auto notice = [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("CaptureWaitNotice") && window->isVisible()) {
                return window;
            }
        }
        return static_cast<QWidget*>(nullptr);
    };
    // Both ways out are tried, Escape first and then the notice's Cancel button.
    for (const bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "Cancel button" : "Escape");
        PressButton();
        EXPECT_FALSE(form->isVisible());
        ASSERT_TRUE(WaitFor([&] { return notice() != nullptr; }));
        if (byButton) {
            notice()->findChild<QPushButton*>(QStringLiteral("CaptureWaitCancel"))->click();
        } else {
            QTest::keyClick(notice(), Qt::Key_Escape);
        }
        // Checked without waiting: cancelling restores the window at once, even if the notice
        // itself closes later.
        EXPECT_TRUE(Idle());
        EXPECT_TRUE(WaitFor([&] { return notice() == nullptr; }));
    }
    // Left alone, the wait ends at the one deadline, without asking for the colour picker,
    // also where not even the method call is answered.
    for (const auto answer :
         {FakePortal::ScreenshotAnswer::Silent, FakePortal::ScreenshotAnswer::Stalled}) {
        portal.screenshot = answer;
        PressButton();
        // Allows up to 5000 ms for the 1500 ms deadline set earlier.
        ASSERT_TRUE(WaitFor([&] { return Idle(); }, 5000));
        QTest::qWait(1500); // anything still pending would come now
        EXPECT_TRUE(Idle());
    }
    // Counted over the whole test, so no path here ever fell back to the picker.
    EXPECT_EQ(portal.pickCalls, 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Form1PortalCaptureTest, TheScreenshotFileGoesOnceReadOnlyWhereThePortalWroteItForUs) {
    // A desktop writes each screenshot as a new file in the user's pictures folder.
    portal.screenshot = FakePortal::ScreenshotAnswer::NewPicture;
    PressButton();
    ASSERT_TRUE(WaitFor([&] { return OverlayShown(); }));
    EXPECT_EQ(Overlays().front()->grab().toImage().convertToFormat(QImage::Format_RGB32),
              shot.copy(Overlays().front()->Part()));
    // By the time the overlay is shown, the file the portal newly wrote for this request must have
    // been removed.
    EXPECT_FALSE(QFile::exists(portal.lastWritten)) << "the file written for the request";
    SendMouse(Overlays().front(), QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));

    // A file that was there before the request is not the portal's to give away.
    portal.screenshot = FakePortal::ScreenshotAnswer::Picture;
    PressButton();
    ASSERT_TRUE(WaitFor([&] { return OverlayShown(); }));
    // A file that existed before the request must survive the capture.
    EXPECT_TRUE(QFile::exists(portal.picturePath));
    SendMouse(Overlays().front(), QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(WaitFor([&] { return Idle(); }));
}

TEST_F(Form1PortalCaptureTest, AnswersOnThePortalsOwnRequestPathAreFollowed) {
    // The portal answers on a request path of its own choosing, and the source must follow it.
    portal.ownRequestPath = true;
    PressButton();
    ASSERT_TRUE(WaitFor([&] { return OverlayShown(); }));
    EXPECT_TRUE(portal.lastHandle.endsWith(QLatin1String("portal_chosen")));
    SendMouse(Overlays().front(), QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(WaitFor([&] { return Idle(); }));
}

TEST_F(Form1PortalCaptureTest, WithoutAScreenshotThePortalsColourPickerSetsTheColour) {
    for (const auto refusal :
         {FakePortal::ScreenshotAnswer::Cancelled, FakePortal::ScreenshotAnswer::Failed,
          FakePortal::ScreenshotAnswer::NotOffered, FakePortal::ScreenshotAnswer::NoPicture}) {
        SCOPED_TRACE(static_cast<int>(refusal));
        // Set before each refusal so the change to the picked colour is visible.
        SetBars(1, 2, 3);
        const QImage before = Container()->Image();
        const QImage gradientBefore = Surface(QStringLiteral("PicGrad"))->Image();
        portal.screenshot = refusal;
        portal.pick = FakePortal::PickAnswer::Colour;
        portal.colour = QColor(12, 200, 99);
        PressButton();
        ASSERT_TRUE(WaitFor([&] { return Bars() == RGB{12, 200, 99}; }));
        EXPECT_TRUE(Idle());
        EXPECT_FALSE(OverlayShown());
        EXPECT_EQ(Container()->Image(), before) << "the container is left alone";
        EXPECT_NE(Surface(QStringLiteral("PicGrad"))->Image(), gradientBefore)
            << "the gradient shows the new colour";
        // The colour text is written as red-green-blue joined by hyphens.
        EXPECT_EQ(Text(QStringLiteral("txtShCol")), "12-200-99");
        EXPECT_TRUE(messages.shown.empty());
    }
    // One picker call for each of the four refusals.
    EXPECT_EQ(portal.pickCalls, 4);
}

TEST_F(Form1PortalCaptureTest, CancellingAtAnyPointBringsTheWindowBackUnchanged) {
    struct Case {
        const char* what;
        FakePortal::ScreenshotAnswer screenshot;
        FakePortal::PickAnswer pick;
        bool escapeOnOverlay;
    };
    const Case cases[] = {
        {"Escape over the frozen desktop", FakePortal::ScreenshotAnswer::Picture,
         FakePortal::PickAnswer::NotOffered, true},
        {"no screenshot in time", FakePortal::ScreenshotAnswer::Silent,
         FakePortal::PickAnswer::Colour, false},
        {"colour picker cancelled", FakePortal::ScreenshotAnswer::Cancelled,
         FakePortal::PickAnswer::Cancelled, false},
        {"colour picker silent", FakePortal::ScreenshotAnswer::Failed,
         FakePortal::PickAnswer::Silent, false},
    };
    // Set once; every case must end with these values still in place.
    SetBars(40, 50, 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage before = Container()->Image();
        portal.screenshot = c.screenshot;
        portal.pick = c.pick;
        portal.colour = QColor(255, 255, 255);
        PressButton();
        if (c.escapeOnOverlay) {
            ASSERT_TRUE(WaitFor([&] { return OverlayShown(); }));
            CaptureOverlay* overlay = Overlays().front();
            // A move with the left button held and a tick make a copy, so the Escape must undo a
            // real change.
            SendMouse(overlay, QEvent::MouseMove, {400, 300}, Qt::NoButton, Qt::LeftButton);
            Tick();
            ASSERT_NE(Container()->Image(), before) << "a copy was made before the Escape";
            QTest::keyClick(overlay, Qt::Key_Escape);
        }
        // Up to 10 s, since the silent cases end only on their deadlines.
        ASSERT_TRUE(WaitFor([&] { return Idle(); }, 10000));
        EXPECT_EQ(Container()->Image(), before);
        EXPECT_EQ(Bars(), (RGB{40, 50, 60}));
        EXPECT_TRUE(messages.shown.empty());
    }
}

TEST_F(Form1PortalCaptureTest, WithoutAnyWayToReadTheScreenTheWindowSaysSo) {
    const QString expected = QStringLiteral(
        "The screen cannot be read on this desktop, so no color can be taken from it.\n"
        "Load a picture file instead.");
    // A portal that offers neither a screenshot nor a colour picker, or answers nonsense.
    SetBars(7, 8, 9);
    // Either no picker at all or an answer out of range must lead to the same message.
    for (const auto pick :
         {FakePortal::PickAnswer::NotOffered, FakePortal::PickAnswer::OutOfRange}) {
        SCOPED_TRACE(static_cast<int>(pick));
        messages.shown.clear();
        portal.screenshot = FakePortal::ScreenshotAnswer::NotOffered;
        portal.pick = pick;
        PressButton();
        ASSERT_TRUE(WaitFor([&] { return !messages.shown.empty(); }));
        EXPECT_TRUE(Idle());
        EXPECT_EQ(messages.Texts(), QStringList{expected});
        EXPECT_EQ(Bars(), (RGB{7, 8, 9}));
    }

    // No portal on the bus at all: the message at once, the window never hides.
    messages.shown.clear();
    // An address where no bus exists, so the portal cannot be reached at all.
    const auto nowhere = CreatePortalScreenSource(QStringLiteral("unix:path=/nonexistent/bus"));
    Form1Services real = services.ForForm1();
    real.screenSource = *nowhere;
    // A second form with the same state and services, apart from the unreachable source.
    Form1 other(state, real);
    other.OpenOnBlack();
    other.show();
    SendMouse(Control<ChameleonButton>(other, "cmdScreen"), QEvent::MouseButtonPress, {20, 10},
              Qt::LeftButton, Qt::LeftButton);
    // Checked with no wait: the message is expected before the press handler returns.
    EXPECT_EQ(messages.Texts(), QStringList{expected});
    EXPECT_TRUE(other.isVisible());
    EXPECT_FALSE(other.Capture().GrabTimer()->isActive());
}

// The cases show names matched without regard to case or surrounding spaces, an empty name taken
// as Automatic and known, and an unknown name falling back to Automatic with known cleared.
TEST(ScreenSourceChoiceTest, NamesFromTheOptionOrTheEnvironment) {
    struct Case {
        const char* name;
        ScreenSourceChoice choice;
        bool known;
    };
    const Case cases[] = {
        {"x11", ScreenSourceChoice::X11, true},
        {" Portal ", ScreenSourceChoice::Portal, true},
        {"AUTO", ScreenSourceChoice::Automatic, true},
        {"", ScreenSourceChoice::Automatic, true},
        {"wayland", ScreenSourceChoice::Automatic, false},
    };
    for (const Case& c : cases) {
        // Starts opposite to the expected value, so the check proves the function wrote the flag.
        bool known = !c.known;
        EXPECT_EQ(ScreenSourceChoiceOf(QLatin1String(c.name), &known), c.choice) << c.name;
        EXPECT_EQ(known, c.known) << c.name;
    }
}

} // namespace
} // namespace korvell::test
