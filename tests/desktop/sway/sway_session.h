#pragma once

// A real Wayland desktop for the desktop tests: sway on a headless output, its own runtime
// folder, a private session bus, PipeWire and the real desktop portal (xdg-desktop-portal with
// its -wlr and -gtk backends), a pointer device added through the virtual-pointer protocol, and
// a background whose every pixel says where it is. Input goes through the compositor
// (swaymsg seat cursor, wtype), pictures come back through grim, the clipboard through wl-paste.
// sway refuses to run as root: the session runs as the session user (session/session_user.h).

#include "../session/desktop_pictures.h"
#include "../session/desktop_portal.h"
#include "../session/session_bus.h"
#include "../session/session_processes.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <functional>
#include <memory>
#include <signal.h>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace korvell::test {

// The size of the session's one output.
inline constexpr int kOutputWidth = 1280;
inline constexpr int kOutputHeight = 800;

// What serves the desktop portal in the session.
enum class SessionPortal {
    None,            // nothing owns org.freedesktop.portal.Desktop
    Full,            // the portal as Debian installs it: Screenshot and PickColor from -wlr
    ScreenshotFails, // as Full, but -wlr's screenshot tool cannot write its file: Screenshot
                     // answers "failed" (2) while PickColor still works
    NoScreenshot,    // the portal's configuration gives no backend for Screenshot: the
                     // interface (and with it PickColor) is absent
};

struct SwaySessionOptions {
    bool xwayland = true;
    SessionPortal portal = SessionPortal::Full;
    // An accessibility bus, and every Qt program in the session on it, so that a test reads
    // what a window says (a message box's text) as a screen reader would.
    bool accessibility = false;
};

// One view (window) in sway's tree.
struct SwayView {
    QString name;
    qint64 pid = 0;
    QRect rect;
    bool fullscreen = false;
    bool visible = false;
    bool focused = false;
    QString shell; // "xdg_shell" or "xwayland"
};

class SwaySession : public SessionProcesses {
public:
    explicit SwaySession(SwaySessionOptions options) : m_options(options) {
        m_problem = StartSession();
    }

    ~SwaySession() override { Stop(); }

    // The X display Xwayland serves in the session; empty without Xwayland.
    const QString& XDisplay() const { return m_xDisplay; }

    // The environment of a program the user starts in the session (DISPLAY only with Xwayland).
    QProcessEnvironment ClientEnvironment() const override {
        QProcessEnvironment environment = m_base;
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_waylandDisplay);
        environment.insert(QStringLiteral("SWAYSOCK"), m_swaySocket);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        if (!m_xDisplay.isEmpty()) {
            environment.insert(QStringLiteral("DISPLAY"), m_xDisplay);
        }
        if (m_options.accessibility) {
            environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"),
                               QStringLiteral("1"));
        }
        return environment;
    }

    bool Swaymsg(const QString& command) const {
        const Result result = Run(QStringLiteral("swaymsg"), {command});
        return result.Succeeded() && !result.output.contains("\"success\": false");
    }

    // Every view in sway's tree, floating or tiled.
    std::vector<SwayView> Views() const {
        std::vector<SwayView> views;
        const Result result =
            Run(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")});
        if (!result.Succeeded()) {
            return views;
        }
        const std::function<void(const QJsonObject&)> visit = [&](const QJsonObject& node) {
            if (node.contains(QStringLiteral("pid"))) {
                const QJsonObject rect = node.value(QStringLiteral("rect")).toObject();
                views.push_back(
                    SwayView{node.value(QStringLiteral("name")).toString(),
                             static_cast<qint64>(node.value(QStringLiteral("pid")).toDouble()),
                             QRect(rect.value(QStringLiteral("x")).toInt(),
                                   rect.value(QStringLiteral("y")).toInt(),
                                   rect.value(QStringLiteral("width")).toInt(),
                                   rect.value(QStringLiteral("height")).toInt()),
                             node.value(QStringLiteral("fullscreen_mode")).toInt() != 0,
                             node.value(QStringLiteral("visible")).toBool(),
                             node.value(QStringLiteral("focused")).toBool(),
                             node.value(QStringLiteral("shell")).toString()});
            }
            for (const char* key : {"nodes", "floating_nodes"}) {
                for (const QJsonValue& child : node.value(QLatin1String(key)).toArray()) {
                    visit(child.toObject());
                }
            }
        };
        visit(QJsonDocument::fromJson(result.output).object());
        return views;
    }

    // What the output shows in `area`, read through grim; a null image when grim fails.
    QImage Grab(QRect area) const {
        const Result result =
            Run(QStringLiteral("grim"),
                {QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-g"),
                 QStringLiteral("%1,%2 %3x%4")
                     .arg(area.x())
                     .arg(area.y())
                     .arg(area.width())
                     .arg(area.height()),
                 QStringLiteral("-")});
        QImage image;
        if (result.Succeeded()) {
            image.loadFromData(result.output, "PPM");
        }
        return image.convertToFormat(QImage::Format_RGB32);
    }

    // Pointer and keys, through the compositor's seat as a user's devices would give them. A
    // move is the virtual pointer's motion, which reaches the window that holds a pressed
    // pointer as a mouse's does (a cursor warp would not).
    bool MovePointer(QPoint to) const {
        // The middle of the pixel: the compositor rounds the pointer down.
        return MovePointerInLayout(QPointF(to) + QPointF(0.5, 0.5),
                                   QSize(kOutputWidth, kOutputHeight));
    }
    // The same to a point of a layout of several outputs (in logical pixels, quarters allowed:
    // on an output of scale 2 a device pixel's middle is a quarter of a logical one) whose
    // bounding box is `layout`.
    bool MovePointerInLayout(QPointF to, QSize layout) const {
        if (m_pointer == nullptr || m_pointer->state() != QProcess::Running) {
            return false;
        }
        const QByteArray move = QStringLiteral("move %1 %2 %3 %4\n")
                                    .arg(qRound(4 * to.x()))
                                    .arg(qRound(4 * to.y()))
                                    .arg(4 * layout.width())
                                    .arg(4 * layout.height())
                                    .toLatin1();
        if (m_pointer->write(move) != move.size() || !m_pointer->waitForBytesWritten(2000)) {
            return false;
        }
        const QString answer = QStringLiteral("moved %1\n").arg(++m_pointerMoves);
        return Poll(
            [&] { return LogTail(QStringLiteral("virtual_pointer"), 200).contains(answer); }, 2000);
    }
    bool PressButton() const { return Swaymsg(QStringLiteral("seat seat0 cursor press button1")); }
    bool ReleaseButton() const {
        return Swaymsg(QStringLiteral("seat seat0 cursor release button1"));
    }
    // Moves in even steps, as a hand does, so that the program sees the way and not a jump.
    bool DragPointer(QPoint from, QPoint to, int steps = 12) const {
        for (int i = 1; i <= steps; ++i) {
            if (!MovePointer(from + (to - from) * i / steps)) {
                return false;
            }
            QThread::msleep(25);
        }
        return true;
    }
    // A key by its keysym name ("Escape", "Return"), with an optional held modifier ("ctrl").
    bool Key(const QString& keysym, const QString& modifier = {}) const {
        QStringList arguments;
        if (!modifier.isEmpty()) {
            arguments << QStringLiteral("-M") << modifier;
        }
        arguments << QStringLiteral("-k") << keysym;
        if (!modifier.isEmpty()) {
            arguments << QStringLiteral("-m") << modifier;
        }
        return Run(QStringLiteral("wtype"), arguments).Succeeded();
    }

    // The text on the session's clipboard.
    QString Clipboard() const {
        const Result result = Run(QStringLiteral("wl-paste"), {QStringLiteral("-n")}, 5000);
        return result.Succeeded() ? QString::fromUtf8(result.output) : QString();
    }

    // The accessibility tree of the program with this process id, one "role|name" a node (line
    // breaks in names written as \\n); empty until the program is on the accessibility bus.
    QStringList AccessibleTree(qint64 pid) const {
        static constexpr const char* kClient = R"(
import sys
import pyatspi

def walk(node, depth):
    if node is None or depth > 16:
        return
    try:
        print("%s|%s" % (node.getRoleName(), node.name.replace("\n", "\\n")), flush=True)
        for i in range(node.childCount):
            walk(node.getChildAtIndex(i), depth + 1)
    except Exception as error:
        print("error|%s" % error, flush=True)

pid = int(sys.argv[1])
for app in pyatspi.Registry.getDesktop(0):
    if app is not None and app.get_process_id() == pid:
        walk(app, 0)
)";
        const Result result =
            Run(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QLatin1String(kClient), QString::number(pid)}, 20000);
        return QString::fromUtf8(result.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The process id of xdg-desktop-portal (the front end the programs talk to); 0 without one.
    qint64 PortalPid() const { return m_portalPid; }

    // How many calls of this method of the Screenshot portal ("Screenshot", "PickColor") the
    // session bus has carried to the portal.
    int PortalCalls(const QString& member) const {
        return korvell::test::PortalCalls(*this, member);
    }

private:
    static bool Poll(const std::function<bool()>& condition, int timeoutMs) {
        return PollUntil(condition, timeoutMs);
    }

    bool NameOwned(const QString& name) const { return korvell::test::NameOwned(*this, name); }

    QString StartSession() {
        if (QString problem = PrepareFolders(QStringLiteral("sway")); !problem.isEmpty()) {
            return problem;
        }
        const QString root = m_folder.path();
        // Xwayland puts its socket in /tmp/.X11-unix; made by the user it would shut others out.
        if (m_user.AsRoot() && !QFile::exists(QStringLiteral("/tmp/.X11-unix"))) {
            ::mkdir("/tmp/.X11-unix", 01777);
            ::chmod("/tmp/.X11-unix", 01777);
        }
        if (!WriteBackground(m_folder.filePath(QStringLiteral("background.png")),
                             QSize(kOutputWidth, kOutputHeight)) ||
            !WriteInvisibleCursors(*this) || !WriteConfiguration()) {
            return QStringLiteral("cannot write the session's files in %1").arg(root);
        }
        UseInvisibleCursors(*this, m_base);

        // The compositor.
        QProcessEnvironment sway = m_base;
        sway.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
        sway.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
        sway.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        sway.insert(QStringLiteral("WLR_HEADLESS_OUTPUTS"), QStringLiteral("1"));
        QProcess* compositor =
            Daemon(QStringLiteral("sway"),
                   {QStringLiteral("-c"), m_folder.filePath(QStringLiteral("sway.conf"))}, sway,
                   QStringLiteral("sway"));
        const QDir runtime(m_folder.filePath(QStringLiteral("runtime")));
        if (!Poll(
                [&] {
                    if (compositor->state() != QProcess::Running) {
                        return true;
                    }
                    const QStringList ipc =
                        runtime.entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
                    const QStringList wayland =
                        runtime.entryList({QStringLiteral("wayland-*")}, QDir::System);
                    if (ipc.isEmpty() || wayland.isEmpty()) {
                        return false;
                    }
                    m_swaySocket = runtime.filePath(ipc.front());
                    m_waylandDisplay = wayland.front();
                    return true;
                },
                15000) ||
            compositor->state() != QProcess::Running || m_swaySocket.isEmpty()) {
            return Failure(QStringLiteral("sway did not start"), QStringLiteral("sway"));
        }
        if (!Poll(
                [&] {
                    return Run(QStringLiteral("swaymsg"),
                               {QStringLiteral("-t"), QStringLiteral("get_version")})
                        .Succeeded();
                },
                10000)) {
            return Failure(QStringLiteral("sway does not answer on its socket"),
                           QStringLiteral("sway"));
        }

        // A pointer for the headless seat.
        QProcess* pointer = m_pointer =
            Daemon(Reachable(QStringLiteral(KORVELL_VIRTUAL_POINTER)), {}, ClientEnvironment(),
                   QStringLiteral("virtual_pointer"));
        if (!Poll(
                [&] {
                    return LogTail(QStringLiteral("virtual_pointer"))
                               .contains(QLatin1String("ready")) ||
                           pointer->state() != QProcess::Running;
                },
                10000) ||
            pointer->state() != QProcess::Running) {
            return Failure(QStringLiteral("the virtual pointer did not join the seat"),
                           QStringLiteral("virtual_pointer"));
        }

        // A keyboard for the seat, there for the whole session as on any desktop: wtype's own
        // keyboard lives only while it types, and a client that learns of a keyboard only with
        // the key may miss the key. This wtype types nothing and waits a day.
        QProcess* keyboard =
            Daemon(QStringLiteral("wtype"), {QStringLiteral("-s"), QStringLiteral("86400000")},
                   ClientEnvironment(), QStringLiteral("keyboard"));
        if (!Poll(
                [&] {
                    return Run(QStringLiteral("swaymsg"),
                               {QStringLiteral("-t"), QStringLiteral("get_inputs")})
                               .output.contains("\"type\": \"keyboard\"") ||
                           keyboard->state() != QProcess::Running;
                },
                10000) ||
            keyboard->state() != QProcess::Running) {
            return Failure(QStringLiteral("the seat got no keyboard"), QStringLiteral("keyboard"));
        }

        // The background, drawn by swaybg once the output is up.
        if (!Poll([&] { return ShowsBackground(); }, 15000)) {
            return Failure(QStringLiteral("the output never showed the background"),
                           QStringLiteral("sway"));
        }

        if (m_options.xwayland) {
            const QString displayFile = m_folder.filePath(QStringLiteral("display"));
            Swaymsg(QStringLiteral("exec printenv DISPLAY > %1").arg(displayFile));
            if (!Poll(
                    [&] {
                        QFile file(displayFile);
                        if (!file.open(QIODevice::ReadOnly)) {
                            return false;
                        }
                        m_xDisplay = QString::fromLocal8Bit(file.readAll()).trimmed();
                        return !m_xDisplay.isEmpty();
                    },
                    10000)) {
                return Failure(QStringLiteral("sway started no Xwayland"), QStringLiteral("sway"));
            }
        }

        // The session bus, private to the session.
        QString problem;
        m_busAddress =
            StartBus(*this, BusKind::Session, QStringLiteral("bus"), BusGuests::None, problem);
        if (m_busAddress.isEmpty()) {
            return problem;
        }

        if (m_options.accessibility) {
            Daemon(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                   {QStringLiteral("--launch-immediately")}, ClientEnvironment(),
                   QStringLiteral("at-spi"));
            if (!Poll([&] { return NameOwned(QStringLiteral("org.a11y.Bus")); }, 15000)) {
                return Failure(QStringLiteral("the accessibility bus did not start"),
                               QStringLiteral("at-spi"));
            }
        }
        if (m_options.portal != SessionPortal::None) {
            problem = StartPortal();
            if (!problem.isEmpty()) {
                return problem;
            }
        }
        return {};
    }

    QString StartPortal() {
        const QProcessEnvironment client = ClientEnvironment();
        // -wlr writes every screenshot to this one file; one left by another user cannot be
        // replaced, and every screenshot would fail.
        const QString shot = QStringLiteral("/tmp/out.png");
        struct stat shotStatus {};
        const QByteArray shotName = QFile::encodeName(shot);
        if (::stat(shotName.constData(), &shotStatus) == 0 && shotStatus.st_uid != m_user.Uid()) {
            if (!m_user.AsRoot() || ::unlink(shotName.constData()) != 0) {
                return QStringLiteral("%1 belongs to another user: the portal's screenshots "
                                      "would fail")
                    .arg(shot);
            }
        }
        // -wlr will not start without PipeWire.
        if (QString problem = StartPipeWire(*this, client); !problem.isEmpty()) {
            return problem;
        }
        StartPermissionStore(*this, client);
        QProcessEnvironment wlr = client;
        if (m_options.portal == SessionPortal::ScreenshotFails) {
            // -wlr takes the screenshot with grim into a file; here that grim fails as it does
            // when the file cannot be written. Its colour pick (grim writing to standard output)
            // still works.
            wlr.insert(QStringLiteral("PATH"), m_folder.filePath(QStringLiteral("failing-grim")) +
                                                   QLatin1Char(':') +
                                                   client.value(QStringLiteral("PATH")));
        }
        Daemon(QStringLiteral("/usr/libexec/xdg-desktop-portal-wlr"), {}, wlr,
               QStringLiteral("portal-wlr"));
        Daemon(QStringLiteral("/usr/libexec/xdg-desktop-portal-gtk"), {}, client,
               QStringLiteral("portal-gtk"));
        if (QString problem = WaitForPortalBackends(
                *this,
                {QStringLiteral("org.freedesktop.impl.portal.desktop.wlr"),
                 QStringLiteral("org.freedesktop.impl.portal.desktop.gtk"),
                 QStringLiteral("org.freedesktop.impl.portal.PermissionStore")},
                {QStringLiteral("portal-wlr"), QStringLiteral("portal-gtk")});
            !problem.isEmpty()) {
            return problem;
        }
        QProcessEnvironment front = client;
        if (m_options.portal == SessionPortal::NoScreenshot) {
            front.insert(QStringLiteral("XDG_DESKTOP_PORTAL_DIR"),
                         m_folder.filePath(QStringLiteral("portals")));
        }
        return StartPortalFront(*this, front, m_portalPid);
    }

    bool ShowsBackground() const {
        const QImage shot = Grab(QRect(0, 0, kOutputWidth, kOutputHeight));
        if (shot.size() != QSize(kOutputWidth, kOutputHeight)) {
            return false;
        }
        for (const QPoint probe : {QPoint(0, 0), QPoint(kOutputWidth - 1, kOutputHeight - 1),
                                   QPoint(641, 402), QPoint(1000, 10)}) {
            if (shot.pixel(probe) != DesktopPixel(probe.x(), probe.y())) {
                return false;
            }
        }
        return true;
    }

    bool WriteConfiguration() const {
        const QByteArray sway =
            QStringLiteral("output HEADLESS-1 resolution %1x%2 position 0 0 bg %3 center\n"
                           "seat seat0 xcursor_theme invisible 24\n"
                           "default_border none\n"
                           "default_floating_border none\n"
                           "xwayland %4\n")
                .arg(kOutputWidth)
                .arg(kOutputHeight)
                .arg(m_folder.filePath(QStringLiteral("background.png")),
                     m_options.xwayland ? QStringLiteral("force") : QStringLiteral("disable"))
                .toUtf8();
        // Screenshot has no backend: -wlr serves only ScreenCast, -gtk what Debian gives it.
        const QByteArray wlrPortal = "[portal]\n"
                                     "DBusName=org.freedesktop.impl.portal.desktop.wlr\n"
                                     "Interfaces=org.freedesktop.impl.portal.ScreenCast;\n"
                                     "UseIn=wlroots;sway;\n";
        const QByteArray gtkPortal =
            "[portal]\n"
            "DBusName=org.freedesktop.impl.portal.desktop.gtk\n"
            "Interfaces=org.freedesktop.impl.portal.FileChooser;org.freedesktop.impl.portal."
            "AppChooser;org.freedesktop.impl.portal.Access;org.freedesktop.impl.portal.Settings;\n"
            "UseIn=gnome\n";
        const QByteArray failingGrim = "#!/bin/sh\n"
                                       "# grim as -wlr runs it: a screenshot into a file fails, a "
                                       "pick to standard output works.\n"
                                       "case \" $* \" in\n"
                                       "  *\" - \"*) exec /usr/bin/grim \"$@\" ;;\n"
                                       "esac\n"
                                       "echo \"grim: cannot write the screenshot\" >&2\n"
                                       "exit 1\n";
        return WriteFile(QStringLiteral("sway.conf"), sway) &&
               QDir().mkpath(m_folder.filePath(QStringLiteral("portals"))) &&
               WriteFile(QStringLiteral("portals/wlr.portal"), wlrPortal) &&
               WriteFile(QStringLiteral("portals/gtk.portal"), gtkPortal) &&
               QDir().mkpath(m_folder.filePath(QStringLiteral("failing-grim"))) &&
               WriteFile(QStringLiteral("failing-grim/grim"), failingGrim,
                         QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    }

    void Stop() {
        if (m_portalPid != 0) {
            ::kill(static_cast<pid_t>(m_portalPid), SIGCONT); // a test may have stopped it
        }
        // The portal first, the compositor last, then what the parts started on their own
        // (swaybg, Xwayland, slurp, grim) and outlived them.
        StopProcesses();
    }

    SwaySessionOptions m_options;
    QString m_waylandDisplay;
    QString m_swaySocket;
    QString m_busAddress;
    QString m_xDisplay;
    qint64 m_portalPid = 0;
    QProcess* m_pointer = nullptr; // the virtual pointer, one of the daemons
    mutable unsigned long m_pointerMoves = 0;
};

} // namespace korvell::test
