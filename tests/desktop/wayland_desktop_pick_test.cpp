// `korvell-color-picker --pick` on a real Wayland desktop: the real program in a headless sway
// session with the real desktop portal, the pointer and keys going through the compositor, the
// code read from the program's standard output and from the session's clipboard (wl-paste) after
// the program has ended.

#include "colour/notations.h"
#include "sway/program_in_session.h"
#include "sway/sway_session.h"

#include <QFile>
#include <QScopeGuard>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace korvell::test {
namespace {

std::string CodeOf(QRgb pixel) {
    return BuildNotation(3, SourcesForColour(qRed(pixel), qGreen(pixel), qBlue(pixel)))
        .value_or(std::string());
}

// The picker run from a shell in the session, as a shortcut runs it; its standard output, its
// standard error and its exit status go to files.
class PickerInSession {
public:
    // `display`: the X display the picker is told of, where not the session's Xwayland.
    PickerInSession(const SwaySession& session, const ProgramSetup& setup,
                    const QString& display = {})
        : m_session(session) {
        static int count = 0;
        m_files = session.Folder() + QStringLiteral("/pick-%1").arg(++count);
        QProcessEnvironment environment = session.ClientEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(setup.platform));
        if (!display.isEmpty()) {
            environment.insert(QStringLiteral("DISPLAY"), display);
        }
        const QString program = session.Reachable(QString::fromLatin1(kProgramDir)) +
                                QStringLiteral("/korvell-color-picker");
        const QString command =
            QStringLiteral("'%1' --pick > '%2.out' 2> '%2.err'; echo $? > '%2.rc'")
                .arg(program, m_files);
        m_shell = session.Start(QStringLiteral("sh"), {QStringLiteral("-c"), command}, environment,
                                QStringLiteral("pick-%1").arg(count));
    }

    // Whether the frozen desktop covers the output (`scale`: the output's).
    bool Shown(int scale = 1) const {
        for (const SwayView& view : m_session.Views()) {
            if (view.name == QLatin1String("Pick a Color") &&
                view.rect == QRect(0, 0, kOutputWidth / scale, kOutputHeight / scale)) {
                return true;
            }
        }
        return false;
    }
    bool Ended() const { return QFile::exists(m_files + QStringLiteral(".rc")); }
    int ExitStatus() const { return Read(QStringLiteral(".rc")).trimmed().toInt(); }
    std::string Out() const { return Read(QStringLiteral(".out")).toStdString(); }
    std::string Err() const { return Read(QStringLiteral(".err")).toStdString(); }

private:
    QByteArray Read(const QString& suffix) const {
        QFile file(m_files + suffix);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    const SwaySession& m_session;
    QString m_files;
    std::unique_ptr<QProcess> m_shell;
};

template <SessionPortal portal> class WaylandPick : public ::testing::TestWithParam<ProgramSetup> {
protected:
    static void SetUpTestSuite() {
        s_session = std::make_unique<SwaySession>(SwaySessionOptions{true, portal, false});
    }
    static void TearDownTestSuite() { s_session.reset(); }
    void SetUp() override {
        ASSERT_TRUE(s_session->Running()) << s_session->Problem().toStdString();
    }
    void TearDown() override { s_session->ReleaseButton(); }

    // The X clipboard as an X program pasting reads it. Sway lets X programs read the Wayland
    // clipboard only while an X window has the keyboard, as a program that pastes has: a small X
    // window is shown and given it first.
    static std::string XClipboard() {
        const std::unique_ptr<QProcess> window =
            s_session->Start(QStringLiteral("xmessage"), {QStringLiteral("an X window")},
                             s_session->ClientEnvironment(), QStringLiteral("xmessage"));
        const bool focused = WaitUntil(
            [] {
                for (const SwayView& view : s_session->Views()) {
                    if (view.shell == QLatin1String("xwayland") && view.focused) {
                        return true;
                    }
                }
                return false;
            },
            5000);
        if (!focused) {
            return "<no X window had the keyboard>";
        }
        return s_session
            ->Run(QStringLiteral("xclip"),
                  {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")})
            .output.toStdString();
    }

    // A click in the middle of the output's pixel `at`, after a move on the way there.
    bool Click(QPoint at) {
        return ClickInLayout(QPointF(at) + QPointF(0.5, 0.5), QSize(kOutputWidth, kOutputHeight));
    }
    // The same at a point of a layout of several outputs (logical pixels, quarters allowed).
    bool ClickInLayout(QPointF at, QSize layout) {
        if (!s_session->MovePointerInLayout(at + QPointF(1, 1), layout) ||
            !s_session->MovePointerInLayout(at, layout)) {
            return false;
        }
        QThread::msleep(100);
        const bool pressed = s_session->PressButton();
        QThread::msleep(60);
        return s_session->ReleaseButton() && pressed;
    }

    static inline std::unique_ptr<SwaySession> s_session;
};

using WaylandDesktopPick = WaylandPick<SessionPortal::Full>;

// A click on the frozen desktop picks the exact pixel under the pointer, at the output's edges
// as well; the code is on standard output and stays on the clipboard after the program ended, for
// Wayland programs and, where the picker ran on Xwayland, for X programs too.
TEST_P(WaylandDesktopPick, AClickPicksTheExactPixelAndTheClipboardKeepsIt) {
    for (const QPoint point :
         {QPoint(640, 400), QPoint(0, 0), QPoint(1279, 799), QPoint(77, 701)}) {
        SCOPED_TRACE(std::to_string(point.x()) + "," + std::to_string(point.y()));
        PickerInSession picker(*s_session, GetParam());
        ASSERT_TRUE(WaitUntil([&] { return picker.Shown() || picker.Ended(); }, 8000))
            << "no frozen desktop";
        ASSERT_TRUE(picker.Shown()) << picker.Err();
        QThread::msleep(300); // the frozen desktop takes the pointer
        ASSERT_TRUE(Click(point));
        ASSERT_TRUE(WaitUntil([&] { return picker.Ended(); }, 5000)) << "the picker did not end";
        const std::string code = CodeOf(DesktopPixel(point.x(), point.y()));
        EXPECT_EQ(picker.ExitStatus(), 0) << picker.Err();
        EXPECT_EQ(picker.Out(), code + '\n');
        EXPECT_EQ(s_session->Clipboard().toStdString(), code)
            << "the clipboard after the program ended";
    }
    const std::string last = CodeOf(DesktopPixel(77, 701));
    if (GetParam().platform == std::string("xcb")) {
        EXPECT_EQ(XClipboard(), last) << "the X clipboard after the program ended";
    }
    // A while later the code is still there.
    QThread::msleep(2000);
    EXPECT_EQ(s_session->Clipboard().toStdString(), last) << "the clipboard 2 s after";
    // What keeps the clipboard is the small keeper, not the picker (process names as /proc
    // shortens them); it ends once another program takes the clipboard.
    const auto onlyTheKeeper = [] {
        return s_session->ProcessRunning(QStringLiteral("korvell-clipboa")) &&
               !s_session->ProcessRunning(QStringLiteral("korvell-color-p"));
    };
    EXPECT_TRUE(WaitUntil(onlyTheKeeper, 3000));
    // On the compositor's side even for a picker on Xwayland: sway hands an X program's clipboard
    // on to Wayland programs only where an X window had the keyboard when it was claimed, which
    // a picker whose windows are going away cannot count on.
    for (const pid_t keeper : s_session->SessionProcessIds(QStringLiteral("korvell-clipboa"))) {
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(keeper));
        ASSERT_TRUE(command.open(QIODevice::ReadOnly));
        EXPECT_TRUE(command.readAll().split('\0').contains("--wayland"))
            << "the keeper holds the X clipboard";
    }
    ASSERT_TRUE(
        s_session->Run(QStringLiteral("wl-copy"), {QStringLiteral("something else")}).Succeeded());
    EXPECT_TRUE(WaitUntil(
        [] { return !s_session->ProcessRunning(QStringLiteral("korvell-clipboa")); }, 5000))
        << "the keeper still runs after another program took the clipboard";
}

// Enter with the pointer where it was when the picker started picks the pixel under it: sway
// tells a program where the pointer is only once its window shows under it, which the pick's
// windows do with the frozen desktop's first frame.
TEST_P(WaylandDesktopPick, EnterWithoutMovingPicksThePixelUnderThePointer) {
    for (const QPoint point : {QPoint(640, 400), QPoint(901, 77)}) {
        SCOPED_TRACE(std::to_string(point.x()) + "," + std::to_string(point.y()));
        ASSERT_TRUE(s_session->MovePointer(point));
        PickerInSession picker(*s_session, GetParam());
        ASSERT_TRUE(WaitUntil([&] { return picker.Shown() || picker.Ended(); }, 8000))
            << "no frozen desktop";
        ASSERT_TRUE(picker.Shown()) << picker.Err();
        // As the user sees it: the frozen desktop with the magnifier by the pointer.
        EXPECT_TRUE(WaitUntil(
            [] {
                return ShowsMagnifierAwayFromTheCorner(
                    s_session->Grab(QRect(0, 0, kOutputWidth, kOutputHeight)));
            },
            5000))
            << "the magnifier is not by the pointer";
        ASSERT_TRUE(s_session->Key(QStringLiteral("Return")));
        ASSERT_TRUE(WaitUntil([&] { return picker.Ended(); }, 5000)) << "the picker did not end";
        EXPECT_EQ(picker.ExitStatus(), 0) << picker.Err();
        EXPECT_EQ(picker.Out(), CodeOf(DesktopPixel(point.x(), point.y())) + '\n');
    }
}

// Escape cancels: nothing printed, exit status 1, the frozen desktop gone.
TEST_P(WaylandDesktopPick, EscapeCancels) {
    PickerInSession picker(*s_session, GetParam());
    ASSERT_TRUE(WaitUntil([&] { return picker.Shown(); }, 8000)) << picker.Err();
    QThread::msleep(300);
    ASSERT_TRUE(s_session->Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitUntil([&] { return picker.Ended(); }, 5000));
    EXPECT_EQ(picker.ExitStatus(), 1);
    EXPECT_EQ(picker.Out(), "");
    EXPECT_TRUE(WaitUntil([&] { return !picker.Shown(); }, 2000));
}

INSTANTIATE_TEST_SUITE_P(Programs, WaylandDesktopPick,
                         ::testing::Values(ProgramSetup{"Wayland", "wayland"},
                                           ProgramSetup{"Xwayland", "xcb"}),
                         SetupName);

// On an output of scale 2 the frozen desktop is shown pixel for pixel in device pixels, and a
// click picks the exact device pixel under the pointer, odd ones too (the pointer's place is then
// between two logical pixels). The program runs natively: an X program on a scaled output is
// itself scaled up, and there cannot reach every device pixel.
using WaylandDesktopPickAtScaleTwo = WaylandPick<SessionPortal::Full>;

TEST_P(WaylandDesktopPickAtScaleTwo, AClickPicksTheExactDevicePixel) {
    ASSERT_TRUE(s_session->Swaymsg(QStringLiteral("output HEADLESS-1 scale 2")));
    const auto unscale =
        qScopeGuard([] { s_session->Swaymsg(QStringLiteral("output HEADLESS-1 scale 1")); });
    // The background is drawn again for the new scale, the same in device pixels (the grab is
    // asked for in logical pixels and comes in device pixels).
    ASSERT_TRUE(WaitUntil(
        [] {
            const QImage shot = s_session->Grab(QRect(0, 0, kOutputWidth / 2, kOutputHeight / 2));
            return shot.size() == QSize(kOutputWidth, kOutputHeight) &&
                   shot.pixel(641, 403) == DesktopPixel(641, 403) &&
                   shot.pixel(1279, 799) == DesktopPixel(1279, 799);
        },
        8000))
        << "the scaled output does not show the background pixel for pixel";
    for (const QPoint point : {QPoint(641, 403), QPoint(640, 400), QPoint(0, 0),
                               QPoint(kOutputWidth - 1, kOutputHeight - 1), QPoint(77, 701)}) {
        SCOPED_TRACE(std::to_string(point.x()) + "," + std::to_string(point.y()));
        PickerInSession picker(*s_session, GetParam());
        ASSERT_TRUE(WaitUntil([&] { return picker.Shown(2) || picker.Ended(); }, 8000))
            << "no frozen desktop";
        ASSERT_TRUE(picker.Shown(2)) << picker.Err();
        QThread::msleep(300);
        ASSERT_TRUE(Click(point));
        ASSERT_TRUE(WaitUntil([&] { return picker.Ended(); }, 5000)) << "the picker did not end";
        EXPECT_EQ(picker.ExitStatus(), 0) << picker.Err();
        EXPECT_EQ(picker.Out(), CodeOf(DesktopPixel(point.x(), point.y())) + '\n');
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, WaylandDesktopPickAtScaleTwo,
                         ::testing::Values(ProgramSetup{"Wayland", "wayland"}), SetupName);

// Two outputs of mixed scales side by side: the first of scale 2 (640x400 logical pixels), the
// second of scale 1 (1280x800) to its right, each showing the background from its own top-left
// corner. On each the frozen desktop is shown pixel for pixel in its own device pixels, and a
// click picks the exact device pixel under the pointer.
using WaylandDesktopPickOnMixedScales = WaylandPick<SessionPortal::Full>;

TEST_P(WaylandDesktopPickOnMixedScales, AClickPicksTheExactDevicePixelOnEachOutput) {
    const QString background = s_session->Folder() + QStringLiteral("/background.png");
    ASSERT_TRUE(s_session->Swaymsg(QStringLiteral("create_output")));
    ASSERT_TRUE(s_session->Swaymsg(QStringLiteral("output HEADLESS-1 scale 2 position 0 0")));
    ASSERT_TRUE(s_session->Swaymsg(
        QStringLiteral("output HEADLESS-2 resolution %1x%2 position %3 0 scale 1 bg %4 center")
            .arg(kOutputWidth)
            .arg(kOutputHeight)
            .arg(kOutputWidth / 2)
            .arg(background)));
    const QSize layout(kOutputWidth / 2 + kOutputWidth, kOutputHeight);
    ASSERT_TRUE(WaitUntil(
        [] {
            const QImage first = s_session->Grab(QRect(0, 0, kOutputWidth / 2, kOutputHeight / 2));
            const QImage second =
                s_session->Grab(QRect(kOutputWidth / 2, 0, kOutputWidth, kOutputHeight));
            return first.size() == QSize(kOutputWidth, kOutputHeight) &&
                   second.size() == QSize(kOutputWidth, kOutputHeight) &&
                   first.pixel(641, 403) == DesktopPixel(641, 403) &&
                   second.pixel(641, 403) == DesktopPixel(641, 403);
        },
        8000))
        << "the two outputs do not show the background pixel for pixel";

    struct Pick {
        int output; // 0: scale 2 at the left, 1: scale 1 at the right
        QPoint device;
    };
    // Not the far corner of the layout: the compositor keeps the pointer a whole pixel short of
    // it (at the pixel's left edge, not its middle), and the desktop's screenshot, which
    // stretches the scale-1 output to scale 2, is half a pixel off there: the picture itself has
    // the next pixel's colour at that place.
    for (const Pick pick :
         {Pick{0, {641, 403}}, Pick{0, {kOutputWidth - 1, 401}}, Pick{1, {0, 401}},
          Pick{1, {641, 403}}, Pick{1, {kOutputWidth - 2, kOutputHeight - 2}}}) {
        SCOPED_TRACE(std::to_string(pick.output) + ": " + std::to_string(pick.device.x()) + "," +
                     std::to_string(pick.device.y()));
        const QPointF logical = pick.output == 0
                                    ? (QPointF(pick.device) + QPointF(0.5, 0.5)) / 2
                                    : QPointF(pick.device) + QPointF(kOutputWidth / 2 + 0.5, 0.5);
        PickerInSession picker(*s_session, GetParam());
        const auto bothShown = [&] {
            int shown = 0;
            for (const SwayView& view : s_session->Views()) {
                shown += view.name == QLatin1String("Pick a Color") &&
                         (view.rect == QRect(0, 0, kOutputWidth / 2, kOutputHeight / 2) ||
                          view.rect == QRect(kOutputWidth / 2, 0, kOutputWidth, kOutputHeight));
            }
            return shown == 2;
        };
        ASSERT_TRUE(WaitUntil([&] { return bothShown() || picker.Ended(); }, 8000))
            << "no frozen desktop";
        ASSERT_TRUE(bothShown()) << picker.Err();
        QThread::msleep(300);
        ASSERT_TRUE(ClickInLayout(logical, layout));
        ASSERT_TRUE(WaitUntil([&] { return picker.Ended(); }, 5000)) << "the picker did not end";
        EXPECT_EQ(picker.ExitStatus(), 0) << picker.Err();
        EXPECT_EQ(picker.Out(), CodeOf(DesktopPixel(pick.device.x(), pick.device.y())) + '\n');
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, WaylandDesktopPickOnMixedScales,
                         ::testing::Values(ProgramSetup{"Wayland", "wayland"}), SetupName);

// An X display's socket that takes connections and never answers; says whether anyone connected.
class SilentXServer {
public:
    SilentXServer() {
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(m_number)) ||
               QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(m_number))) {
            ++m_number;
        }
        m_path = QStringLiteral("/tmp/.X11-unix/X%1").arg(m_number).toStdString();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        m_path.copy(address.sun_path, sizeof address.sun_path - 1);
        m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        m_listening =
            m_socket >= 0 &&
            ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::chmod(m_path.c_str(), 0777) == 0 && // the session's user may connect
            ::listen(m_socket, 4) == 0;
    }
    ~SilentXServer() {
        if (m_socket >= 0) {
            ::close(m_socket);
            ::unlink(m_path.c_str());
        }
    }
    SilentXServer(const SilentXServer&) = delete;
    SilentXServer& operator=(const SilentXServer&) = delete;

    bool Listening() const { return m_listening; }
    QString Display() const { return QStringLiteral(":%1").arg(m_number); }
    bool Connected() const {
        pollfd waiting{m_socket, POLLIN, 0};
        return ::poll(&waiting, 1, 0) > 0;
    }

private:
    int m_number = 150;
    std::string m_path;
    int m_socket = -1;
    bool m_listening = false;
};

// A picker on the Wayland compositor leaves the X server alone where the portal answers. GNOME
// listens on the X socket itself and starts Xwayland only when a program first connects, making
// that program wait meanwhile: here an X socket takes connections and never answers, and the pick
// must show, pick and end without anyone having connected to it.
using WaylandDesktopPickBesideASilentXServer = WaylandPick<SessionPortal::Full>;

TEST_P(WaylandDesktopPickBesideASilentXServer, NeverConnectsToIt) {
    const SilentXServer silent;
    ASSERT_TRUE(silent.Listening());
    PickerInSession picker(*s_session, GetParam(), silent.Display());
    ASSERT_TRUE(WaitUntil([&] { return picker.Shown() || picker.Ended(); }, 8000))
        << "no frozen desktop";
    ASSERT_TRUE(picker.Shown()) << picker.Err();
    QThread::msleep(300); // the frozen desktop takes the pointer
    ASSERT_TRUE(Click(QPoint(640, 400)));
    ASSERT_TRUE(WaitUntil([&] { return picker.Ended(); }, 5000)) << "the picker did not end";
    EXPECT_EQ(picker.ExitStatus(), 0) << picker.Err();
    EXPECT_EQ(picker.Out(), CodeOf(DesktopPixel(640, 400)) + '\n');
    EXPECT_FALSE(silent.Connected()) << "the picker connected to the X server";
}

INSTANTIATE_TEST_SUITE_P(Programs, WaylandDesktopPickBesideASilentXServer,
                         ::testing::Values(ProgramSetup{"Wayland", "wayland"}), SetupName);

// The portal's screenshot fails but its colour pick works: the desktop's own picker picks.
using WaylandDesktopPickWithoutScreenshot = WaylandPick<SessionPortal::ScreenshotFails>;

TEST_P(WaylandDesktopPickWithoutScreenshot, TheDesktopsOwnPickerPicks) {
    PickerInSession picker(*s_session, GetParam());
    ASSERT_TRUE(WaitUntil([&] { return s_session->ProcessRunning(QStringLiteral("slurp")); }, 8000))
        << "the portal's colour pick never started; " << picker.Err();
    QThread::msleep(500); // slurp's surface goes on the output
    const QPoint point(1000, 700);
    ASSERT_TRUE(Click(point));
    ASSERT_TRUE(WaitUntil([&] { return picker.Ended(); }, 5000)) << "the picker did not end";
    EXPECT_EQ(picker.ExitStatus(), 0) << picker.Err();
    EXPECT_EQ(picker.Out(), CodeOf(DesktopPixel(point.x(), point.y())) + '\n');
}

INSTANTIATE_TEST_SUITE_P(Programs, WaylandDesktopPickWithoutScreenshot,
                         ::testing::Values(ProgramSetup{"Wayland", "wayland"}), SetupName);

} // namespace
} // namespace korvell::test
