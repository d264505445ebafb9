#pragma once

// A real Wayland desktop for the desktop tests: sway on a headless output, its own runtime
// folder, a private session bus, PipeWire and the real desktop portal (xdg-desktop-portal with
// its -wlr and -gtk backends), a pointer device added through the virtual-pointer protocol, and
// a background whose every pixel says where it is. Input goes through the compositor
// (swaymsg seat cursor, wtype), pictures come back through grim, the clipboard through wl-paste.
//
// sway refuses to run as root: a test run as root runs the whole session, and every program it
// starts in it, as the unprivileged user nobody (uid/gid 65534); anyone else runs it as
// themselves. The build tree only has to be readable by that user.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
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
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <functional>
#include <memory>
#include <signal.h>
#include <vector>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvell::test {

// The size of the session's one output.
inline constexpr int kOutputWidth = 1280;
inline constexpr int kOutputHeight = 800;

// The background's pixel at (x, y): red and green are the low bytes of x and y, blue holds their
// high bits (x in its low nibble, y in its high one).
inline QRgb DesktopPixel(int x, int y) {
    return qRgb(x & 255, y & 255, ((x >> 8) & 15) | (((y >> 8) & 15) << 4));
}

// Where on the background a pixel of this colour lies.
inline QPoint DesktopPlaceOf(QRgb pixel) {
    const int blue = qBlue(pixel);
    return {qRed(pixel) + 256 * (blue & 15), qGreen(pixel) + 256 * (blue >> 4)};
}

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

class SwaySession {
public:
    explicit SwaySession(SwaySessionOptions options) : m_options(options) {
        m_asRoot = ::geteuid() == 0;
        if (!m_folder.isValid()) {
            m_problem = QStringLiteral("no temporary folder");
            return;
        }
        m_problem = Start();
    }

    ~SwaySession() { Stop(); }

    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    bool Running() const { return m_problem.isEmpty(); }
    // Why the session could not be started, with the end of the failing part's log.
    const QString& Problem() const { return m_problem; }

    // The X display Xwayland serves in the session; empty without Xwayland.
    const QString& XDisplay() const { return m_xDisplay; }
    QString Folder() const { return m_folder.path(); }

    // The environment of a program the user starts in the session (DISPLAY only with Xwayland).
    QProcessEnvironment ClientEnvironment() const {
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

    // Starts a program as the session's user, its output going to a log file named `logName`.
    std::unique_ptr<QProcess> Start(const QString& program, const QStringList& arguments,
                                    const QProcessEnvironment& environment,
                                    const QString& logName) const {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(m_folder.path());
        process->setStandardOutputFile(LogPath(logName), QIODevice::Append);
        process->setStandardErrorFile(LogPath(logName), QIODevice::Append);
        // The session ends with the test even when the test is killed (a CTest timeout).
        process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        const auto [command, commandArguments] = AsUser(program, arguments);
        process->start(command, commandArguments);
        process->waitForStarted(10000);
        return process;
    }

    struct Result {
        bool finished = false;
        int exitCode = -1;
        QByteArray output;
        QByteArray errors;
        bool Succeeded() const { return finished && exitCode == 0; }
    };

    // Runs a program in the session as its user and waits for it.
    Result Run(const QString& program, const QStringList& arguments, int timeoutMs = 10000) const {
        QProcess process;
        process.setProcessEnvironment(ClientEnvironment());
        process.setWorkingDirectory(m_folder.path());
        const auto [command, commandArguments] = AsUser(program, arguments);
        process.start(command, commandArguments);
        Result result;
        if (!process.waitForStarted(10000)) {
            result.errors = process.errorString().toLocal8Bit();
            return result;
        }
        result.finished = process.waitForFinished(timeoutMs);
        if (!result.finished) {
            process.kill();
            process.waitForFinished(5000);
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.output = process.readAllStandardOutput();
        result.errors = process.readAllStandardError();
        return result;
    }

    // A path the session's user can reach: `path` itself where it can, else a copy of it (a file,
    // or a folder with all it holds) in the session's folder. A build tree may lie in a folder
    // only its owner can enter (root's home on a CI machine).
    QString Reachable(const QString& path) const {
        if (!m_asRoot || Run(QStringLiteral("test"), {QStringLiteral("-x"), path}).Succeeded()) {
            return path;
        }
        const QFileInfo source(path);
        const QString copy = m_folder.filePath(QStringLiteral("reachable/") + source.fileName());
        if (QFileInfo::exists(copy)) {
            return copy;
        }
        QDir().mkpath(QFileInfo(copy).path());
        if (source.isFile()) {
            QFile::copy(path, copy);
            return copy;
        }
        QDirIterator entries(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
        QDir().mkpath(copy);
        while (entries.hasNext()) {
            const QString entry = entries.next();
            const QString target = copy + QLatin1Char('/') + QDir(path).relativeFilePath(entry);
            if (entries.fileInfo().isDir()) {
                QDir().mkpath(target);
            } else {
                QFile::copy(entry, target);
            }
        }
        return copy;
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
        return LogTail(QStringLiteral("portal-calls"), 1 << 20)
            .count(QStringLiteral("member=") + member + QLatin1Char('\n'));
    }

    // Whether a process of this name runs in the session (the -wlr portal's slurp, say).
    bool ProcessRunning(const QString& name) const { return !SessionProcesses(name).empty(); }

    // The end of one of the session's log files, for failure messages.
    QString LogTail(const QString& logName, int bytes = 1500) const {
        QFile file(LogPath(logName));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QByteArray all = file.readAll();
        return QString::fromLocal8Bit(all.right(bytes));
    }

    QString LogPath(const QString& logName) const {
        return m_folder.filePath(QStringLiteral("logs/") + logName + QStringLiteral(".log"));
    }

private:
    static constexpr uid_t kUser = 65534;
    static constexpr gid_t kGroup = 65534;

    std::pair<QString, QStringList> AsUser(const QString& program,
                                           const QStringList& arguments) const {
        if (!m_asRoot) {
            return {program, arguments};
        }
        // The parent-death signal is set again after the change of user, which clears it.
        QStringList all{QStringLiteral("--reuid=%1").arg(kUser),
                        QStringLiteral("--regid=%1").arg(kGroup), QStringLiteral("--clear-groups"),
                        QStringLiteral("--pdeathsig=KILL"), program};
        all << arguments;
        return {QStringLiteral("setpriv"), all};
    }

    // A folder (or file) for the session's user.
    bool GiveToUser(const QString& path, mode_t mode) const {
        const QByteArray native = QFile::encodeName(path);
        if (m_asRoot && ::chown(native.constData(), kUser, kGroup) != 0) {
            return false;
        }
        return ::chmod(native.constData(), mode) == 0;
    }

    bool MakeFolder(const QString& relative, mode_t mode) const {
        return QDir().mkpath(m_folder.filePath(relative)) &&
               GiveToUser(m_folder.filePath(relative), mode);
    }

    bool WriteFile(const QString& relative, const QByteArray& contents,
                   QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ReadGroup | QFile::ReadOther) const {
        QFile file(m_folder.filePath(relative));
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
            return false;
        }
        file.close();
        return file.setPermissions(permissions);
    }

    // Waits until `condition` holds; false at the deadline.
    static bool Poll(const std::function<bool()>& condition, int timeoutMs) {
        const QDeadlineTimer deadline(timeoutMs);
        while (!condition()) {
            if (deadline.hasExpired()) {
                return false;
            }
            QThread::msleep(50);
        }
        return true;
    }

    QString Failure(const QString& what, const QString& logName) const {
        return what + QStringLiteral("\n--- end of ") + logName + QStringLiteral(".log:\n") +
               LogTail(logName);
    }

    // Starts a long-running part of the session and keeps it for the end.
    QProcess* Daemon(const QString& program, const QStringList& arguments,
                     const QProcessEnvironment& environment, const QString& logName) {
        m_daemons.push_back(Start(program, arguments, environment, logName));
        return m_daemons.back().get();
    }

    bool NameOwned(const QString& name) const {
        const Result result =
            Run(QStringLiteral("gdbus"),
                {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("--object-path"),
                 QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("--method"),
                 QStringLiteral("org.freedesktop.DBus.NameHasOwner"), name},
                5000);
        return result.Succeeded() && result.output.contains("true");
    }

    QString Start() {
        const QString root = m_folder.path();
        if (!GiveToUser(root, 0700)) {
            return QStringLiteral("cannot give %1 to the session's user").arg(root);
        }
        for (const char* folder : {"runtime", "home", "config", "data", "cache", "logs"}) {
            if (!MakeFolder(QLatin1String(folder), 0700)) {
                return QStringLiteral("cannot make %1 in %2").arg(QLatin1String(folder), root);
            }
        }
        // Xwayland puts its socket in /tmp/.X11-unix; made by the user it would shut others out.
        if (m_asRoot && !QFile::exists(QStringLiteral("/tmp/.X11-unix"))) {
            ::mkdir("/tmp/.X11-unix", 01777);
            ::chmod("/tmp/.X11-unix", 01777);
        }
        if (!WriteBackground() || !WriteInvisibleCursors() || !WriteConfiguration()) {
            return QStringLiteral("cannot write the session's files in %1").arg(root);
        }

        m_base.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
        m_base.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        m_base.insert(QStringLiteral("HOME"), m_folder.filePath(QStringLiteral("home")));
        m_base.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                      m_folder.filePath(QStringLiteral("runtime")));
        m_base.insert(QStringLiteral("XDG_CONFIG_HOME"),
                      m_folder.filePath(QStringLiteral("config")));
        m_base.insert(QStringLiteral("XDG_DATA_HOME"), m_folder.filePath(QStringLiteral("data")));
        m_base.insert(QStringLiteral("XDG_CACHE_HOME"), m_folder.filePath(QStringLiteral("cache")));
        m_base.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("sway"));
        m_base.insert(QStringLiteral("XCURSOR_PATH"), m_folder.filePath(QStringLiteral("icons")));
        m_base.insert(QStringLiteral("XCURSOR_THEME"), QStringLiteral("invisible"));
        m_base.insert(QStringLiteral("XCURSOR_SIZE"), QStringLiteral("24"));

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

        // The session bus, private to the session: no service is activated on it, so what runs
        // is what the session started.
        QProcess* bus = Daemon(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--config-file=") + m_folder.filePath(QStringLiteral("bus.conf")),
             QStringLiteral("--nofork")},
            m_base, QStringLiteral("dbus"));
        const QString busSocket = m_folder.filePath(QStringLiteral("runtime/bus"));
        if (!Poll([&] { return QFile::exists(busSocket) || bus->state() != QProcess::Running; },
                  10000) ||
            bus->state() != QProcess::Running) {
            return Failure(QStringLiteral("the session bus did not start"), QStringLiteral("dbus"));
        }
        m_busAddress = QStringLiteral("unix:path=") + busSocket;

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
            const QString problem = StartPortal();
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
        if (::stat(shotName.constData(), &shotStatus) == 0 &&
            shotStatus.st_uid != (m_asRoot ? kUser : ::geteuid())) {
            if (!m_asRoot || ::unlink(shotName.constData()) != 0) {
                return QStringLiteral("%1 belongs to another user: the portal's screenshots "
                                      "would fail")
                    .arg(shot);
            }
        }
        // -wlr will not start without PipeWire.
        QProcess* pipewire =
            Daemon(QStringLiteral("pipewire"), {}, client, QStringLiteral("pipewire"));
        const QString pipewireSocket = m_folder.filePath(QStringLiteral("runtime/pipewire-0"));
        if (!Poll(
                [&] {
                    return QFile::exists(pipewireSocket) || pipewire->state() != QProcess::Running;
                },
                10000) ||
            pipewire->state() != QProcess::Running) {
            return Failure(QStringLiteral("PipeWire did not start"), QStringLiteral("pipewire"));
        }
        Daemon(QStringLiteral("/usr/libexec/xdg-permission-store"), {}, client,
               QStringLiteral("permission-store"));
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
        for (const char* backend :
             {"org.freedesktop.impl.portal.desktop.wlr", "org.freedesktop.impl.portal.desktop.gtk",
              "org.freedesktop.impl.portal.PermissionStore"}) {
            if (!Poll([&] { return NameOwned(QLatin1String(backend)); }, 15000)) {
                return QStringLiteral("%1 never came on the session bus\n%2\n%3")
                    .arg(QLatin1String(backend), Failure(QString(), QStringLiteral("portal-wlr")),
                         Failure(QString(), QStringLiteral("portal-gtk")));
            }
        }
        QProcessEnvironment front = client;
        if (m_options.portal == SessionPortal::NoScreenshot) {
            front.insert(QStringLiteral("XDG_DESKTOP_PORTAL_DIR"),
                         m_folder.filePath(QStringLiteral("portals")));
        }
        QProcess* portal = Daemon(QStringLiteral("/usr/libexec/xdg-desktop-portal"),
                                  {QStringLiteral("--verbose")}, front, QStringLiteral("portal"));
        if (!Poll([&] { return NameOwned(QStringLiteral("org.freedesktop.portal.Desktop")); },
                  15000)) {
            return Failure(QStringLiteral("xdg-desktop-portal never came on the session bus"),
                           QStringLiteral("portal"));
        }
        m_portalPid = portal->processId();

        // Every call to the Screenshot portal, as the bus carries it.
        Daemon(QStringLiteral("dbus-monitor"),
               {QStringLiteral("--session"),
                QStringLiteral("type='method_call',interface='org.freedesktop.portal.Screenshot'")},
               client, QStringLiteral("portal-calls"));
        if (!Poll([&] { return !LogTail(QStringLiteral("portal-calls")).isEmpty(); }, 10000)) {
            return Failure(QStringLiteral("dbus-monitor did not start"),
                           QStringLiteral("portal-calls"));
        }
        return {};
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

    bool WriteBackground() const {
        QImage image(kOutputWidth, kOutputHeight, QImage::Format_RGB32);
        for (int y = 0; y < kOutputHeight; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < kOutputWidth; ++x) {
                line[x] = DesktopPixel(x, y);
            }
        }
        return image.save(m_folder.filePath(QStringLiteral("background.png")), "PNG");
    }

    // A cursor theme whose every cursor is one transparent pixel: the headless output draws the
    // cursor into its pictures, and the tests read exact pixels.
    bool WriteInvisibleCursors() const {
        if (!QDir().mkpath(m_folder.filePath(QStringLiteral("icons/invisible/cursors")))) {
            return false;
        }
        QByteArray cursor;
        const auto word = [&cursor](quint32 value) {
            for (int i = 0; i < 4; ++i) {
                cursor.append(static_cast<char>((value >> (8 * i)) & 0xff));
            }
        };
        constexpr quint32 kImage = 0xfffd0002;
        cursor.append("Xcur");
        word(16);      // header size
        word(0x10000); // version
        word(1);       // one entry in the table of contents
        word(kImage);
        word(24); // nominal size
        word(28); // where the image starts
        for (const quint32 value : {36u, kImage, 24u, 1u, 1u, 1u, 0u, 0u, 0u}) {
            word(value); // image header: size, type, nominal size, version, 1x1, hot spot, delay
        }
        word(0); // the one pixel, fully transparent
        if (!WriteFile(QStringLiteral("icons/invisible/index.theme"),
                       "[Icon Theme]\nName=invisible\n")) {
            return false;
        }
        for (const char* name : {"default",    "left_ptr",       "arrow",         "top_left_arrow",
                                 "crosshair",  "cross",          "tcross",        "pointer",
                                 "hand1",      "hand2",          "pointing_hand", "text",
                                 "xterm",      "ibeam",          "wait",          "watch",
                                 "progress",   "left_ptr_watch", "not-allowed",   "forbidden",
                                 "all-scroll", "grab",           "grabbing",      "openhand",
                                 "closedhand", "size_all",       "fleur",         "move"}) {
            if (!WriteFile(QStringLiteral("icons/invisible/cursors/") + QLatin1String(name),
                           cursor)) {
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
        const QByteArray bus =
            QStringLiteral(
                "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                "<busconfig>\n"
                "  <type>session</type>\n"
                "  <listen>unix:path=%1</listen>\n"
                "  <auth>EXTERNAL</auth>\n"
                "  <policy context=\"default\">\n"
                "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                "    <allow eavesdrop=\"true\"/>\n"
                "    <allow own=\"*\"/>\n"
                "  </policy>\n"
                "</busconfig>\n")
                .arg(m_folder.filePath(QStringLiteral("runtime/bus")))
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
               WriteFile(QStringLiteral("bus.conf"), bus) &&
               QDir().mkpath(m_folder.filePath(QStringLiteral("portals"))) &&
               WriteFile(QStringLiteral("portals/wlr.portal"), wlrPortal) &&
               WriteFile(QStringLiteral("portals/gtk.portal"), gtkPortal) &&
               QDir().mkpath(m_folder.filePath(QStringLiteral("failing-grim"))) &&
               WriteFile(QStringLiteral("failing-grim/grim"), failingGrim,
                         QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    }

    // The processes of the session (found by its runtime folder in their environment), those
    // named `name` only when one is given.
    std::vector<pid_t> SessionProcesses(const QString& name = {}) const {
        std::vector<pid_t> found;
        const QByteArray marker =
            "XDG_RUNTIME_DIR=" + QFile::encodeName(m_folder.filePath(QStringLiteral("runtime")));
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        for (const QString& entry : entries) {
            bool number = false;
            const pid_t pid = entry.toInt(&number);
            if (!number || pid == ::getpid()) {
                continue;
            }
            if (!name.isEmpty()) {
                QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
                if (!comm.open(QIODevice::ReadOnly) ||
                    QString::fromLocal8Bit(comm.readAll()).trimmed() != name) {
                    continue;
                }
            }
            QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
            if (!environ.open(QIODevice::ReadOnly)) {
                continue;
            }
            const QList<QByteArray> variables = environ.readAll().split('\0');
            if (variables.contains(marker)) {
                found.push_back(pid);
            }
        }
        return found;
    }

    void Stop() {
        if (m_portalPid != 0) {
            ::kill(static_cast<pid_t>(m_portalPid), SIGCONT); // a test may have stopped it
        }
        // The portal first, the compositor last.
        for (auto it = m_daemons.rbegin(); it != m_daemons.rend(); ++it) {
            QProcess& process = **it;
            if (process.state() == QProcess::NotRunning) {
                continue;
            }
            process.terminate();
            if (!process.waitForFinished(3000)) {
                process.kill();
                process.waitForFinished(3000);
            }
        }
        m_daemons.clear();
        // What the parts started on their own (swaybg, Xwayland, slurp, grim) and outlived them.
        if (m_folder.isValid()) {
            for (const pid_t pid : SessionProcesses()) {
                ::kill(pid, SIGKILL);
            }
        }
    }

    SwaySessionOptions m_options;
    QTemporaryDir m_folder;
    bool m_asRoot = false;
    QString m_problem;
    QProcessEnvironment m_base;
    QString m_waylandDisplay;
    QString m_swaySocket;
    QString m_busAddress;
    QString m_xDisplay;
    qint64 m_portalPid = 0;
    std::vector<std::unique_ptr<QProcess>> m_daemons;
    QProcess* m_pointer = nullptr; // the virtual pointer, one of the daemons
    mutable unsigned long m_pointerMoves = 0;
};

} // namespace korvell::test
