/*
 * Two roles of one test binary, chosen by an environment variable: the parent test starts a
 * headless weston in a private runtime folder, waits for its socket, then runs this same binary
 * again as a child with a Wayland environment and that variable set, filtered to the disabled
 * capture test. The child saves a screenshot of known pixels where the fake portal serves it,
 * opens the main window, presses cmdScreen and checks the frozen desktop, the magnified area
 * around the pointer and the window's return after the release. The parent passes only when the
 * child exits 0 and reports one passed test.
 */
#include "desktop_helpers.h"

#include "fake_portal.h"
#include "find_control.h"
#include "platform/desktop.h"
#include "platform/portal/portal_screen_source.h"
#include "temp_folder.h"
#include "test_services.h"
#include "ui/app_state.h"
#include "ui/capture/capture_geometry.h"
#include "ui/capture/capture_overlay.h"
#include "ui/capture/capture_session.h"
#include "ui/main_window/form1.h"
#include "ui/widgets/chameleon_button.h"
#include "ui/widgets/picture_surface.h"
#include "ui_events.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

// The program on a real Wayland session: weston without a screen (its headless backend) and
// Qt's Wayland platform, the desktop portal a fake one on a private session bus. The test starts
// weston itself and runs the capture in a child process of its own, on Wayland.

namespace korvell::test {
namespace {

// Set to 1 only in the child's environment; whether it is empty decides which of the two tests
// runs and which skips.
constexpr const char* kChildVariable = "KORVELL_WAYLAND_CHILD";

// The pixel at each point is known without the picture: for (40, 100) it is (280 & 255, 300 & 255,
// 77) = (24, 44, 77).
QRgb ShotPixel(int x, int y) {
    return qRgb((7 * x) & 255, (3 * y) & 255, 77);
}

// Runs in the child, on Wayland.
class WaylandPortalCapture : public ::testing::Test {
protected:
    // In the parent process the variable is empty, so this fixture's test skips there and runs
    // only in the child.
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty(kChildVariable)) {
            GTEST_SKIP() << "runs only inside the Wayland session the parent test starts";
        }
        ASSERT_TRUE(QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            << QGuiApplication::platformName().toStdString();
        // The bus address is read from the running fake portal, so the program's session-bus calls
        // reach it and not the desktop's own portal.
        ASSERT_TRUE(portal.Running()) << portal.Problem().toStdString();
        // The program's own session bus is the private one the fake portal answers on.
        qputenv("DBUS_SESSION_BUS_ADDRESS", portal.Address().toLocal8Bit());
    }

    FakePortal portal;
    TempFolder folder;
    TestServices services;
    AppState state;
};

// The DISABLED_ prefix keeps it out of ordinary runs; the parent starts it with
// --gtest_also_run_disabled_tests.
TEST_F(WaylandPortalCapture, DISABLED_CaptureEndsWithTheScreenshotsPixelsInTheContainer) {
    const std::unique_ptr<ScreenSource> screen = CreateDesktopScreenSource();
    // Null when the factory chose some other kind of screen source, which the next assertion
    // reports.
    auto* portalSource = dynamic_cast<PortalScreenSource*>(screen.get());
    ASSERT_NE(portalSource, nullptr) << "a Wayland session captures through the portal";
    ASSERT_TRUE(portalSource->CanReadScreen());

    // The screenshot covers the whole virtual desktop, so every point the overlay or the pointer
    // can reach has a known pixel.
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    QImage shot(desktop.size(), QImage::Format_RGB32);
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            shot.setPixel(x, y, ShotPixel(x, y));
        }
    }
    portal.picturePath = QString::fromStdString(folder / "shot.png");
    ASSERT_TRUE(shot.save(portal.picturePath));

    Form1Services real = services.ForForm1();
    // The real portal-backed source replaces the test services' own, so the capture goes through
    // the fake portal.
    real.screenSource = *screen;
    real.desktop = DetectDesktopKind();
    ASSERT_EQ(real.desktop.display, DesktopKind::Display::Wayland);
    Form1 form(state, real);
    form.OpenOnBlack();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form)) << "the main window shows";

    // Weston's headless backend has no input devices: the events go to the widgets directly.
    SendMouse(Control<ChameleonButton>(form, "cmdScreen"), QEvent::MouseButtonPress, {20, 10},
              Qt::LeftButton, Qt::LeftButton);
    CaptureOverlay* overlay = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::vector<CaptureOverlay*> shown = form.Capture().Overlays();
            overlay = shown.empty() ? nullptr : shown.front();
            return overlay != nullptr;
        },
        30000))
        << "the screenshot is shown over the desktop (screenshot requests: "
        << portal.screenshotCalls
        << ", messages: " << services.messages.Texts().join(QLatin1Char('|')).toStdString() << ")";
    // The window itself becomes the frozen desktop of its display, full screen: leaving full
    // screen, the compositor puts it back where it was.
    EXPECT_TRUE(form.isFullScreen());
    EXPECT_EQ(overlay->window(), &form) << "the picture is not shown in the window itself";
    // The full-screen switch is asynchronous; the overlay's size is compared only once it has
    // caught up with the window.
    ASSERT_TRUE(WaitFor([&] { return overlay->size() == form.size(); }));
    // The overlay shows its part of the screenshot stretched to its own size, so the expectation
    // is built the same way.
    EXPECT_EQ(overlay->grab().toImage().convertToFormat(QImage::Format_RGB32),
              shot.copy(overlay->Part()).scaled(overlay->size()))
        << "the frozen desktop is not the desktop as it was";

    const QPoint pointer(desktop.width() / 2, desktop.height() / 2);
    SendMouse(overlay, QEvent::MouseMove, pointer - overlay->Part().topLeft(), Qt::NoButton,
              Qt::LeftButton);
    // The area around the pointer that the capture copies, at the window's current zoom.
    const auto source = CaptureSourceRect(form.ZoomValue(), pointer.x(), pointer.y());
    QImage expected(kCaptureAreaWidth, kCaptureAreaHeight, QImage::Format_RGB32);
    for (int y = 0; y < kCaptureAreaHeight; ++y) {
        for (int x = 0; x < kCaptureAreaWidth; ++x) {
            // Samples the middle of the x-th of kCaptureAreaWidth equal slices of the source
            // width: with a source 2 * kCaptureAreaWidth wide, x = 0 reads source->x + 1; points
            // outside the screenshot are expected black.
            const int sx = source->x + (2 * x + 1) * source->width / (2 * kCaptureAreaWidth);
            const int sy = source->y + (2 * y + 1) * source->height / (2 * kCaptureAreaHeight);
            expected.setPixel(x, y,
                              shot.rect().contains(sx, sy) ? ShotPixel(sx, sy) : qRgb(0, 0, 0));
        }
    }
    ASSERT_TRUE(WaitFor([&] { return Control<PictureSurface>(form, "p1")->Image() == expected; }))
        << "the capture's ticks copy the screenshot around the pointer";
    SendMouse(overlay, QEvent::MouseButtonRelease, pointer - overlay->Part().topLeft(),
              Qt::LeftButton, Qt::NoButton);
    // The grab timer stopping shows the capture's ticks have ended, not only that the window is
    // visible.
    ASSERT_TRUE(WaitFor([&] { return form.isVisible() && !form.TmrGrab()->isActive(); }))
        << "the release brings the window back";
    EXPECT_TRUE(WaitFor([&] { return !form.isFullScreen(); }));
    EXPECT_EQ(Control<PictureSurface>(form, "p1")->Image(), expected);
}

// Starts weston without a screen on a socket of its own and runs the capture above under it.
TEST(WaylandSession, ProgramCapturesThroughThePortal) {
    // The parent's role: inside the child this test skips, so the child does not start weston
    // again.
    if (!qEnvironmentVariableIsEmpty(kChildVariable)) {
        GTEST_SKIP() << "the child runs only the capture itself";
    }
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           QStringLiteral("/platforms/libqwayland-generic.so");
    if (!QFileInfo::exists(plugin)) {
        GTEST_SKIP() << "Qt's Wayland platform (qt6-wayland) is not installed";
    }
    TempFolder runtime;
    ::chmod(runtime.Path().c_str(), 0700);
    // The process id in the socket name keeps parallel runs from sharing one socket.
    const QString socket =
        QStringLiteral("korvell-test-%1").arg(QCoreApplication::applicationPid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.Path()));
    QProcess weston;
    weston.setProcessEnvironment(environment);
    weston.setProcessChannelMode(QProcess::MergedChannels);
    weston.start(QStringLiteral("weston"),
                 {QStringLiteral("--backend=headless-backend.so"),
                  QStringLiteral("--socket=") + socket, QStringLiteral("--idle-time=0"),
                  QStringLiteral("--shell=desktop-shell.so")});
    if (!weston.waitForStarted(10000)) {
        GTEST_SKIP() << "weston cannot start here (is the weston package installed?)";
    }
    const QString socketPath = QString::fromStdString(runtime / socket.toStdString());
    // The wait also ends if weston exits, so the second check tells a started session from a dead
    // one.
    if (!WaitFor(
            [&] { return QFileInfo::exists(socketPath) || weston.state() == QProcess::NotRunning; },
            15000) ||
        !QFileInfo::exists(socketPath)) {
        const QString log = QString::fromLocal8Bit(weston.readAll());
        weston.kill();
        weston.waitForFinished(5000);
        GTEST_SKIP() << "weston's headless session did not start: " << log.toStdString();
    }

    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    // Without DISPLAY and the screen-source override, the child can reach no X server and chooses
    // its source from the Wayland session alone.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QLatin1String(kScreenSourceVariable));
    environment.insert(QLatin1String(kChildVariable), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WaylandPortalCapture.*"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    // Output is read after the child ends, both channels merged, so a failure message shows
    // everything it printed.
    const bool finished = child.waitForFinished(120000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    weston.terminate();
    weston.waitForFinished(5000);
    ASSERT_TRUE(finished) << "the capture run did not finish: " << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A skipped test also exits 0, so the passed count proves the capture really ran.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace
} // namespace korvell::test
