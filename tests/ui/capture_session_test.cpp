#include "fake_clock.h"
#include "fake_portal.h"
#include "platform/portal/portal_screen_source.h"
#include "temp_folder.h"
#include "ui/capture/capture_overlay.h"
#include "ui/capture/capture_session.h"
#include "ui/widgets/picture_surface.h"
#include "ui_events.h"
#include "wait_for.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace korvell::test {
namespace {

using namespace std::chrono_literals;

// A window that keeps its place during a capture from a picture of the desktop (as on Wayland,
// where a window shown again is placed anew): it stays on the screen, shows nothing and takes no
// input while the frozen desktop is up, and comes back as it was.
class BlankWindowCapture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(portal.Running()) << portal.Problem().toStdString();
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        shot = QImage(desktop.size(), QImage::Format_RGB32);
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                shot.setPixel(x, y, qRgb(x & 255, y & 255, (x >> 8) | ((y >> 8) << 4)));
            }
        }
        portal.picturePath = QString::fromStdString(folder / "shot.png");
        ASSERT_TRUE(shot.save(portal.picturePath));
        source = CreatePortalScreenSource(portal.Address());
        source->SetTimeout(2s);

        window.setFixedSize(300, 200);
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(200, 0, 0));
        window.setPalette(palette);
        container = new PictureSurface(&window);
        container->setGeometry(10, 10, 100, 50);
        button = new QPushButton(QStringLiteral("capture"), &window);
        button->setGeometry(10, 100, 100, 30);
        session = std::make_unique<CaptureSession>(CaptureParts{.window = window,
                                                                .container = *container,
                                                                .screen = *source,
                                                                .zoom = [] { return 100; },
                                                                .clock = clock,
                                                                .compositorRunning = {},
                                                                .windowDuringSnapshot = mode});
        window.move(140, 120);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Whether any pixel of the window's own picture is drawn (not fully transparent).
    bool ShowsAnything() {
        const QImage picture = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (qAlpha(picture.pixel(x, y)) != 0) {
                    return true;
                }
            }
        }
        return false;
    }

    WindowDuringSnapshot mode = WindowDuringSnapshot::StayBlank;
    QImage shot;
    FakePortal portal;
    TempFolder folder;
    std::unique_ptr<PortalScreenSource> source;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    QWidget window;
    PictureSurface* container = nullptr;
    QPushButton* button = nullptr;
    std::unique_ptr<CaptureSession> session;
};

TEST_F(BlankWindowCapture, TheWindowStaysInPlaceBlankAndComesBackAsItWas) {
    const QImage before = window.grab().toImage();
    const QPoint place = window.pos();
    ASSERT_TRUE(ShowsAnything());

    ASSERT_TRUE(session->Begin());
    EXPECT_EQ(clock->now, 500) << "the window fades for the usual time";
    EXPECT_TRUE(window.isVisible()) << "the window is not hidden, so it is not placed anew";
    EXPECT_FALSE(ShowsAnything()) << "nor is it in the desktop's picture";
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    ASSERT_TRUE(WaitFor([&] { return !session->Overlays().empty(); }));

    CaptureOverlay* overlay = session->Overlays().front();
    SendMouse(overlay, QEvent::MouseButtonRelease, {50, 50}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(session->CurrentPhase(), CaptureSession::Phase::Idle);
    EXPECT_EQ(window.pos(), place);
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(window.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_EQ(window.grab().toImage(), before) << "drawn as before, background included";
}

TEST_F(BlankWindowCapture, AShortClickLeavesTheWindowAsItWas) {
    const QImage before = window.grab().toImage();
    ASSERT_TRUE(session->Begin());
    // The release of the press, delivered to the window (its button is hidden by now).
    SendMouse(&window, QEvent::MouseButtonRelease, {20, 110}, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(WaitFor([&] { return session->CurrentPhase() == CaptureSession::Phase::Idle; }));
    QTest::qWait(100);
    EXPECT_TRUE(session->Overlays().empty());
    EXPECT_EQ(window.grab().toImage(), before);
}

// The button pressed on the capture button is still held when the frozen desktop shows, and its
// moves come with their place on the desktop (Xwayland): the window stays, blank, and keeps its
// place.
TEST_F(BlankWindowCapture, AHeldPressEndsWhereverItsReleaseArrives) {
    const QPoint place = window.pos();
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(250, 20));
    ASSERT_EQ(QGuiApplication::mouseButtons(), Qt::MouseButtons(Qt::LeftButton));

    ASSERT_TRUE(session->Begin());
    ASSERT_TRUE(WaitFor([&] { return !session->Overlays().empty(); }));
    EXPECT_TRUE(window.isVisible());

    // The release ends the capture wherever it arrives; the window comes back.
    CaptureOverlay* overlay = session->Overlays().front();
    QTest::mouseRelease(overlay->windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_TRUE(WaitFor([&] { return session->CurrentPhase() == CaptureSession::Phase::Idle; }));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.pos(), place);
}

// On a Wayland compositor the window itself becomes the frozen desktop of its display: full
// screen (no decoration of any kind) and showing the picture. Where the compositor shows what
// lies beneath a full-screen window (GNOME, KDE) it goes full screen, blank, before the picture
// is taken through it; elsewhere (sway) it stays blank in its place until the picture is in. The
// press held from the capture button stays with the window, whose coordinates are then the
// display's, so its moves and its release say which pixel they are over; leaving full screen,
// the window is back as it was.
class WindowBecomesFrozenDesktop : public BlankWindowCapture,
                                   public ::testing::WithParamInterface<WindowDuringSnapshot> {
protected:
    WindowBecomesFrozenDesktop() { mode = GetParam(); }
};

TEST_P(WindowBecomesFrozenDesktop, TheHeldPressDrivesTheCaptureAndTheWindowComesBackAsItWas) {
    const QImage before = window.grab().toImage();
    const QImage containerBefore = container->Image();
    const QPoint place = window.pos();
    window.setCursor(Qt::PointingHandCursor);
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 110)); // the button

    ASSERT_TRUE(session->Begin());
    EXPECT_EQ(window.isFullScreen(), GetParam() == WindowDuringSnapshot::BecomesFrozenDesktop)
        << "full screen before the picture is taken only where the desktop shows beneath";
    EXPECT_FALSE(ShowsAnything()) << "the window is in the desktop's picture";
    // The desktop draws the pointer's cursor into a picture taken through the window (KWin).
    EXPECT_EQ(window.cursor().shape(), GetParam() == WindowDuringSnapshot::BecomesFrozenDesktop
                                           ? Qt::BitmapCursor
                                           : Qt::PointingHandCursor);
    ASSERT_TRUE(WaitFor([&] { return !session->Overlays().empty(); }));
    EXPECT_EQ(portal.screenshotCalls, 1);
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_FALSE(window.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    CaptureOverlay* overlay = session->Overlays().front();
    EXPECT_EQ(overlay->window(), &window) << "the picture is not shown in the window itself";
    EXPECT_EQ(overlay->geometry(), window.rect());
    EXPECT_EQ(window.grab().toImage().convertToFormat(QImage::Format_RGB32), shot);

    // The held press's moves reach the window (Qt hands them on to the button that took the
    // press), in the display's coordinates.
    QTest::mouseMove(window.windowHandle(), QPoint(345, 234));
    session->Step();
    EXPECT_EQ(source->PointerPosition(), QPoint(345, 234));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(345, 234));
    ASSERT_TRUE(WaitFor([&] { return session->CurrentPhase() == CaptureSession::Phase::Idle; }));
    EXPECT_NE(container->Image(), containerBefore) << "nothing was copied";

    EXPECT_FALSE(window.isFullScreen());
    EXPECT_EQ(window.cursor().shape(), Qt::PointingHandCursor) << "not the window's own cursor";
    EXPECT_TRUE(WaitFor([&] { return window.pos() == place; })) << "not back in its place";
    // Its size limits come back once it has its own size again.
    EXPECT_TRUE(WaitFor([&] {
        return window.minimumSize() == QSize(300, 200) && window.maximumSize() == QSize(300, 200);
    })) << "the size limits did not come back";
    EXPECT_TRUE(WaitFor([&] { return session->Overlays().empty(); }));
    const QRect besideTheContainer(0, 70, 300, 130); // which shows the copy now
    EXPECT_EQ(window.grab().toImage().copy(besideTheContainer), before.copy(besideTheContainer))
        << "drawn as before";
}

// Let go while the window goes full screen to show the picture (sway, GNOME: the picture is in,
// the frozen desktop not yet shown), the press ends the capture as a short click does: the window
// does not stay full screen waiting for a release that has already come.
class WindowGoesFullScreenOnceTaken : public BlankWindowCapture {
protected:
    WindowGoesFullScreenOnceTaken() { mode = WindowDuringSnapshot::BecomesFrozenDesktopOnceTaken; }
};

TEST_F(WindowGoesFullScreenOnceTaken, APressLetGoBeforeTheFrozenDesktopShowsEndsTheCapture) {
    const QPoint place = window.pos();
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 110));
    ASSERT_TRUE(session->Begin());
    ASSERT_TRUE(WaitFor([&] { return window.isFullScreen(); }));
    ASSERT_TRUE(session->Overlays().empty()) << "the frozen desktop showed at once";
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(345, 234));

    EXPECT_TRUE(WaitFor([&] { return session->CurrentPhase() == CaptureSession::Phase::Idle; }))
        << "the capture waits for another release";
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_TRUE(WaitFor([&] { return window.pos() == place; })) << "not back in its place";
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowBecomesFrozenDesktop,
                         ::testing::Values(WindowDuringSnapshot::BecomesFrozenDesktop,
                                           WindowDuringSnapshot::BecomesFrozenDesktopOnceTaken),
                         [](const ::testing::TestParamInfo<WindowDuringSnapshot>& info) {
                             return info.param == WindowDuringSnapshot::BecomesFrozenDesktop
                                        ? "FullScreenFirst"
                                        : "FullScreenOnceTaken";
                         });

} // namespace
} // namespace korvell::test
