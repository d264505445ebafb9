#pragma once

// A real KDE Plasma desktop for the desktop tests: KWin 5.27 on a virtual output of its own, a
// private session bus, the real desktop portal (xdg-desktop-portal with its KDE backend, as
// Plasma runs it), a background whose every pixel says where it is, and a mouse and keyboard
// added through KWin's fake-input protocol. Windows are seen through KWin scripts, the screen
// through KWin's screenshot interface, the clipboard through wl-paste.
//
// KWin checks who uses its screenshot interface, as in Plasma: a program may where its desktop
// file names its executable and lists the interface. The program has the desktop file it installs
// (unless a case wants it run from its build folder, unknown to KWin); the tests' own client of
// the interface has one of its own.
//
// What KWin does here (measured): it puts the pointer at whole pixels; the pointer's cursor is
// in the portal's screenshots; the portal saves every screenshot as
// ~/Pictures/Screenshot_<date>_<time>.png, and answers "cancelled" (1) when that folder does not
// exist. KWin reads its desktop files once, when it first checks a program: they are all written
// before it starts.

#include "../session/desktop_pictures.h"
#include "../session/desktop_portal.h"
#include "../session/session_bus.h"
#include "../session/session_processes.h"
#include "test_paths.h"

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>

#include <atomic>
#include <optional>
#include <tuple>

#include <sys/stat.h>
#include <vector>

namespace korvell::test {

// The size of the session's one output.
inline constexpr int kKdeOutputWidth = 1280;
inline constexpr int kKdeOutputHeight = 800;

// Linux input codes, as the fake-input protocol takes them.
inline constexpr unsigned kLeftButton = 272; // BTN_LEFT
inline constexpr unsigned kEscapeKey = 1;    // KEY_ESC
inline constexpr unsigned kEnterKey = 28;    // KEY_ENTER

struct KdeSessionOptions {
    // The desktop portal with its KDE backend; without it nothing owns
    // org.freedesktop.portal.Desktop.
    bool portal = true;
    // The program's desktop file as a package installs it, naming the program the tests run:
    // KWin then lets the program take its own screenshots.
    bool programInstalled = true;
    // KWin's Xwayland, with the program on it (Qt's xcb platform) instead of on Wayland.
    bool xwayland = false;
};

// One window as KWin knows it.
struct KdeWindow {
    QString caption;
    qint64 pid = 0;
    QRect rect;   // with KWin's decoration, when it has one
    QRect client; // what the program itself draws (without a shadow of its own, its client area)
    bool fullScreen = false;
    bool active = false;
    bool decorated = false; // KWin draws a title bar and border around it
    QString resourceClass;
    QString id; // KWin's own name for it, for its screenshot interface and scripts
};

class KdeSession : public SessionProcesses {
public:
    explicit KdeSession(KdeSessionOptions options) : m_options(options) { m_problem = Begin(); }
    ~KdeSession() override {
        StopProcesses();
        if (!m_busName.isEmpty()) {
            QDBusConnection::disconnectFromBus(m_busName);
        }
    }

    QProcessEnvironment ClientEnvironment() const override {
        QProcessEnvironment environment = m_base;
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        return environment;
    }

    // The environment the program runs in: Qt's platform for it, and the X display where it is
    // on Xwayland.
    QProcessEnvironment ProgramEnvironment() const {
        QProcessEnvironment environment = ClientEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           m_options.xwayland ? QStringLiteral("xcb") : QStringLiteral("wayland"));
        if (m_options.xwayland) {
            environment.insert(QStringLiteral("DISPLAY"), m_display);
        }
        return environment;
    }

    // The program as the session's user reaches it.
    QString Program() const {
        return Reachable(QString::fromLatin1(kProgramDir)) +
               QStringLiteral("/korvell-color-picker");
    }

    QString Home() const { return Folder() + QStringLiteral("/home"); }
    // The user's pictures folder, where KDE's portal saves its screenshots.
    QString Pictures() const { return Home() + QStringLiteral("/Pictures"); }
    // The files in it.
    QStringList PicturesLeft() const {
        return QDir(Pictures()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // The mouse and the keyboard, through KWin as a user's devices would give them. Each answers
    // once KWin has taken the action.
    bool MovePointer(QPoint to) const {
        return Act(QStringLiteral("move %1 %2").arg(to.x()).arg(to.y()));
    }
    bool PressButton() const { return Act(QStringLiteral("press %1").arg(kLeftButton)); }
    bool ReleaseButton() const { return Act(QStringLiteral("release %1").arg(kLeftButton)); }
    bool Key(unsigned code) const {
        return Act(QStringLiteral("keydown %1").arg(code)) &&
               Act(QStringLiteral("keyup %1").arg(code));
    }

    // Moves the pointer to `to` in steps with the button as it is, as a hand drags.
    bool DragPointer(QPoint from, QPoint to, int steps = 12) const {
        for (int i = 1; i <= steps; ++i) {
            if (!MovePointer(from + (to - from) * i / steps)) {
                return false;
            }
        }
        return true;
    }

    // Runs `body` as a KWin script; the lines it printed through out(text), once KWin has run it
    // all, or nothing when KWin did not run it.
    std::optional<QStringList> Script(const QString& body) const {
        const QString token = QUuid::createUuid().toString(QUuid::Id128);
        const QString prefix = QStringLiteral("korvell-out ") + token + QLatin1Char(' ');
        const QString source = QStringLiteral("function out(text) { print(\"%1\" + text); }\n"
                                              "%2\nprint(\"korvell-end %3\");\n")
                                   .arg(prefix, body, token);
        const std::optional<QStringList> lines = RunScript(source, token);
        if (!lines) {
            return std::nullopt;
        }
        QStringList out;
        for (const QString& line : *lines) {
            if (const qsizetype at = line.indexOf(prefix); at >= 0) {
                out << line.mid(at + prefix.size());
            }
        }
        return out;
    }

    // Every window KWin manages (the background's layer included), read by a KWin script.
    std::optional<std::vector<KdeWindow>> Windows() const {
        const std::optional<QStringList> lines = Script(QStringLiteral(R"(
var windows = workspace.clientList();
for (var i = 0; i < windows.length; ++i) {
    var w = windows[i];
    var b = w.bufferGeometry;
    out(JSON.stringify({
        caption: w.caption, pid: w.pid, x: w.x, y: w.y, width: w.width, height: w.height,
        bx: b.x, by: b.y, bwidth: b.width, bheight: b.height, fullScreen: w.fullScreen,
        active: w.active, decorated: !w.noBorder && w.width > b.width,
        decoratedX: w.windowId !== undefined && !w.noBorder && !w.fullScreen,
        resourceClass: String(w.resourceClass), id: String(w.internalId)}));
}
)"));
        if (!lines) {
            return std::nullopt;
        }
        std::vector<KdeWindow> windows;
        for (const QString& line : *lines) {
            const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
            const auto number = [&object](const char* key) {
                return qRound(object.value(QLatin1String(key)).toDouble());
            };
            windows.push_back(
                KdeWindow{object.value(QStringLiteral("caption")).toString(),
                          static_cast<qint64>(object.value(QStringLiteral("pid")).toDouble()),
                          QRect(number("x"), number("y"), number("width"), number("height")),
                          QRect(number("bx"), number("by"), number("bwidth"), number("bheight")),
                          object.value(QStringLiteral("fullScreen")).toBool(),
                          object.value(QStringLiteral("active")).toBool(),
                          object.value(QStringLiteral("decorated")).toBool(),
                          object.value(QStringLiteral("resourceClass")).toString(),
                          object.value(QStringLiteral("id")).toString()});
            // An X window's buffer is its frame, decoration and all, and KWin's scripts tell
            // nothing of its client area: the size is that of what it draws itself, the place
            // that which KWin's decoration (Breeze) leaves it, under the title bar with borders
            // of one width on the other sides. A full-screen window has no decoration, and is not
            // asked: KWin may never answer for it (see GrabWindow).
            if (object.value(QStringLiteral("decoratedX")).toBool()) {
                KdeWindow& window = windows.back();
                const QSize own = GrabWindow(window.id).size();
                if (!own.isEmpty()) {
                    const int border = (window.rect.width() - own.width()) / 2;
                    window.client = QRect(QPoint(window.rect.x() + border,
                                                 window.rect.bottom() + 1 - border - own.height()),
                                          own);
                    window.decorated = true;
                }
            }
        }
        return windows;
    }

    // Moves a window (by its id) so that its frame's top-left corner is at `to`, as a user
    // dragging its title bar would; true once KWin has it there.
    bool MoveWindow(const QString& id, QPoint to) const {
        const std::optional<QStringList> lines = Script(QStringLiteral(R"(
var windows = workspace.clientList();
for (var i = 0; i < windows.length; ++i) {
    var w = windows[i];
    if (String(w.internalId) == "%1") {
        w.frameGeometry = {x: %2, y: %3, width: w.width, height: w.height};
        out(w.x + " " + w.y);
    }
}
)")
                                                            .arg(id)
                                                            .arg(to.x())
                                                            .arg(to.y()));
        return lines && lines->size() == 1 &&
               lines->constFirst() == QStringLiteral("%1 %2").arg(to.x()).arg(to.y());
    }

    // Whether a window with this caption covers the whole output.
    bool CoveredBy(const QString& caption) const {
        const auto windows = Windows();
        if (!windows) {
            return false;
        }
        for (const KdeWindow& window : *windows) {
            if (window.caption == caption &&
                window.rect == QRect(0, 0, kKdeOutputWidth, kKdeOutputHeight)) {
                return true;
            }
        }
        return false;
    }

    // What the output shows in `area` without the pointer, read through KWin's own screenshot
    // interface; a null image when it fails. `askedAt`: when the picture was asked of KWin, in
    // seconds of CLOCK_REALTIME.
    QImage Grab(QRect area, double* askedAt = nullptr) const {
        const QImage shot =
            Capture({QStringLiteral("area"), QString::number(area.x()), QString::number(area.y()),
                     QString::number(area.width()), QString::number(area.height())},
                    askedAt);
        return shot.isNull() ? shot : shot.convertToFormat(QImage::Format_RGB32);
    }

    // What a window (by its id) draws itself, without KWin's decoration or shadow and with its
    // alpha channel: a window drawn transparent is transparent here, whatever lies beneath it.
    // KWin answers only once it paints the window again, which a full-screen window that no
    // longer changes may never need (the call then runs out of time): of such a window, look at
    // the output instead.
    QImage GrabWindow(const QString& id, double* askedAt = nullptr) const {
        const QImage shot = Capture({QStringLiteral("window"), id}, askedAt);
        return shot.isNull() ? shot : shot.convertToFormat(QImage::Format_ARGB32);
    }

    // The text on the session's clipboard; empty when there is none. wl-paste waits for ever on
    // an empty clipboard, so it has a time limit.
    QString Clipboard() const {
        const Result result = Run(QStringLiteral("wl-paste"), {QStringLiteral("-n")}, 3000);
        return result.Succeeded() ? QString::fromUtf8(result.output) : QString();
    }

    // Pictures of the whole desktop asked for: of the portal, of KWin itself (as the program
    // installed asks), and of either.
    int PortalScreenshotCalls() const {
        return m_options.portal ? PortalCalls(*this, QStringLiteral("Screenshot")) : 0;
    }
    int KWinScreenshotCalls() const {
        return LogTail(QStringLiteral("kwin-calls"), 1 << 20)
            .count(QLatin1String("member=CaptureWorkspace\n"));
    }
    int ScreenshotCalls() const { return PortalScreenshotCalls() + KWinScreenshotCalls(); }

    // The session's bus as this process reaches it (for the desktop's own D-Bus interfaces).
    QDBusConnection Bus() const { return QDBusConnection(m_busName); }

private:
    QString Begin() {
        if (const QString problem = PrepareFolders(QStringLiteral("KDE")); !problem.isEmpty()) {
            return problem;
        }
        // Xwayland puts its socket in /tmp/.X11-unix; made by the user it would shut others out.
        if (m_options.xwayland && m_user.AsRoot() &&
            !QFile::exists(QStringLiteral("/tmp/.X11-unix"))) {
            ::mkdir("/tmp/.X11-unix", 01777);
            ::chmod("/tmp/.X11-unix", 01777);
        }
        for (const char* folder : {"home/Pictures", "data/applications", "bin"}) {
            if (!MakeFolder(QLatin1String(folder), 0755)) {
                return QStringLiteral("cannot make %1").arg(QLatin1String(folder));
            }
        }
        // Debian's kwin_wayland carries the file capability cap_sys_resource, which a machine
        // whose bounding set lacks it refuses to run ("Operation not permitted"); a plain copy
        // carries none. It keeps its name, by which KWin finds its own files.
        const QString kwin = Folder() + QStringLiteral("/bin/kwin_wayland");
        if (!QFile::copy(QStringLiteral("/usr/bin/kwin_wayland"), kwin) ||
            !m_user.GiveToUser(kwin, 0755)) {
            return QStringLiteral("cannot copy /usr/bin/kwin_wayland to %1").arg(kwin);
        }
        const QString background = Folder() + QStringLiteral("/background.png");
        if (!WriteBackground(background, QSize(kKdeOutputWidth, kKdeOutputHeight))) {
            return QStringLiteral("cannot write %1").arg(background);
        }
        // KWin lets a client use a restricted protocol or D-Bus interface when a desktop file
        // names the client's executable, exactly as the process's own reads, and lists it.
        const QString fakeInput = Reachable(QStringLiteral(KORVELL_FAKE_INPUT));
        m_grab = Reachable(QStringLiteral(KORVELL_KWIN_GRAB));
        for (const auto& [name, client, key, interface] :
             {std::tuple(QStringLiteral("input"), fakeInput,
                         QStringLiteral("X-KDE-Wayland-Interfaces"),
                         QStringLiteral("org_kde_kwin_fake_input")),
              std::tuple(QStringLiteral("grab"), m_grab,
                         QStringLiteral("X-KDE-DBUS-Restricted-Interfaces"),
                         QStringLiteral("org.kde.KWin.ScreenShot2"))}) {
            if (!WriteFile(QStringLiteral("data/applications/korvell-test-%1.desktop").arg(name),
                           QStringLiteral("[Desktop Entry]\nType=Application\nName=Korvell test "
                                          "%1\nExec=%2\nNoDisplay=true\n%3=%4\n")
                               .arg(name, QFileInfo(client).canonicalFilePath(), key, interface)
                               .toUtf8())) {
                return QStringLiteral("cannot write the %1 client's desktop file").arg(name);
            }
        }
        if (m_options.programInstalled) {
            QFile entry(QString::fromLatin1(kSourceDir) +
                        QStringLiteral("/packaging/org.korvell.ColorPicker.desktop.in"));
            if (!entry.open(QIODevice::ReadOnly) ||
                !WriteFile(
                    QStringLiteral("data/applications/org.korvell.ColorPicker.desktop"),
                    entry.readAll().replace("@KORVELL_INSTALLED_PROGRAM@",
                                            QFileInfo(Program()).canonicalFilePath().toUtf8()))) {
                return QStringLiteral("cannot install the program's desktop file");
            }
        }

        QString problem;
        m_busAddress = StartBus(*this, BusKind::Session, QStringLiteral("bus"),
                                BusGuests::TestProcess, problem);
        if (m_busAddress.isEmpty()) {
            return problem;
        }
        static std::atomic<int> connections{0};
        m_busName = QStringLiteral("korvell-kde-session-%1").arg(++connections);
        if (!QDBusConnection::connectToBus(m_busAddress, m_busName).isConnected()) {
            return QStringLiteral("this process cannot reach the session bus: ") +
                   QDBusConnection(m_busName).lastError().message();
        }

        // The compositor. Its screenshots serve the tests' own checks of the screen.
        QProcessEnvironment compositor = m_base;
        compositor.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        QStringList arguments{QStringLiteral("--virtual"),       QStringLiteral("--width"),
                              QString::number(kKdeOutputWidth),  QStringLiteral("--height"),
                              QString::number(kKdeOutputHeight), QStringLiteral("--no-lockscreen")};
        if (m_options.xwayland) {
            arguments << QStringLiteral("--xwayland");
        }
        QProcess* kwinProcess = Daemon(kwin, arguments, compositor, QStringLiteral("kwin"));
        if (!PollUntil(
                [&] {
                    return kwinProcess->state() != QProcess::Running ||
                           (QFile::exists(Folder() + QStringLiteral("/runtime/wayland-0")) &&
                            NameOwned(*this, QStringLiteral("org.kde.KWin")));
                },
                30000) ||
            kwinProcess->state() != QProcess::Running) {
            return Failure(QStringLiteral("KWin did not start"), QStringLiteral("kwin"));
        }
        if (m_options.xwayland &&
            !PollUntil([&] { return FindXwaylandDisplay(kwinProcess->processId()); }, 30000)) {
            return Failure(QStringLiteral("KWin's Xwayland did not start"), QStringLiteral("kwin"));
        }

        // Every picture of the whole desktop asked of KWin, as the bus carries the call.
        Daemon(QStringLiteral("dbus-monitor"),
               {QStringLiteral("--session"),
                QStringLiteral("type='method_call',interface='org.kde.KWin.ScreenShot2'")},
               ClientEnvironment(), QStringLiteral("kwin-calls"));
        if (!PollUntil([&] { return !LogTail(QStringLiteral("kwin-calls")).isEmpty(); }, 10000)) {
            return Failure(QStringLiteral("dbus-monitor did not start"),
                           QStringLiteral("kwin-calls"));
        }

        m_input = Daemon(fakeInput, {}, ClientEnvironment(), QStringLiteral("input"));
        if (!PollUntil(
                [&] {
                    return LogTail(QStringLiteral("input")).contains(QLatin1String("ready")) ||
                           m_input->state() != QProcess::Running;
                },
                10000) ||
            m_input->state() != QProcess::Running) {
            return Failure(QStringLiteral("KWin did not take the fake input device"),
                           QStringLiteral("input"));
        }
        // Out of the way of the checks below (KWin starts it in the middle).
        if (!MovePointer(QPoint(kKdeOutputWidth - 1, kKdeOutputHeight - 1))) {
            return Failure(QStringLiteral("the pointer does not move"), QStringLiteral("input"));
        }

        // The background: a layer-shell surface under every window, as Plasma's own is.
        Daemon(QStringLiteral("swaybg"),
               {QStringLiteral("-i"), background, QStringLiteral("-m"), QStringLiteral("center")},
               ClientEnvironment(), QStringLiteral("background"));
        if (!PollUntil([&] { return ShowsBackground(); }, 20000, 200)) {
            return Failure(QStringLiteral("the output never showed the background"),
                           QStringLiteral("background")) +
                   Failure(QString(), QStringLiteral("kwin"));
        }

        if (m_options.portal) {
            if (const QString portal = StartPortal(); !portal.isEmpty()) {
                return portal;
            }
        }
        return {};
    }

    QString StartPortal() {
        const QProcessEnvironment client = ClientEnvironment();
        StartPermissionStore(*this, client);
        QProcessEnvironment backend = client;
        backend.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        Daemon(QStringLiteral("/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde"), {},
               backend, QStringLiteral("portal-kde"));
        if (const QString problem = WaitForPortalBackends(
                *this,
                {QStringLiteral("org.freedesktop.impl.portal.desktop.kde"),
                 QStringLiteral("org.freedesktop.impl.portal.PermissionStore")},
                {QStringLiteral("portal-kde"), QStringLiteral("permission-store")});
            !problem.isEmpty()) {
            return problem;
        }
        qint64 pid = 0;
        return StartPortalFront(*this, client, pid);
    }

    // The X display KWin took for its Xwayland: the first free one, whose lock file KWin writes
    // with its own process id. (An earlier session's socket may still lie there under the same
    // name, left when its KWin ended: KWin takes such a display again.)
    bool FindXwaylandDisplay(qint64 kwin) {
        const QDir locks(QStringLiteral("/tmp"));
        for (const QString& lock :
             locks.entryList({QStringLiteral(".X*-lock")}, QDir::Files | QDir::Hidden)) {
            QFile file(locks.filePath(lock));
            const QString number = lock.mid(2, lock.size() - 7); // ".X" <number> "-lock"
            if (file.open(QIODevice::ReadOnly) && file.readAll().trimmed().toLongLong() == kwin &&
                QFile::exists(QStringLiteral("/tmp/.X11-unix/X") + number)) {
                m_display = QLatin1Char(':') + number;
                return true;
            }
        }
        return false;
    }

    // One picture from KWin's screenshot interface through the tests' client of it; a null image
    // when it fails.
    QImage Capture(const QStringList& arguments, double* askedAt) const {
        const Result result = Run(m_grab, arguments);
        const qsizetype lineEnd = result.output.indexOf('\n');
        if (!result.Succeeded() || lineEnd < 0) {
            return {};
        }
        const QList<QByteArray> header = result.output.left(lineEnd).split(' ');
        if (header.size() != 5) {
            return {};
        }
        if (askedAt != nullptr) {
            *askedAt = header[4].toDouble();
        }
        const int width = header[0].toInt();
        const int height = header[1].toInt();
        const int stride = header[2].toInt();
        const auto format = static_cast<QImage::Format>(header[3].toInt());
        const QByteArray bytes = result.output.mid(lineEnd + 1);
        if (width <= 0 || height <= 0 || bytes.size() != qsizetype{stride} * height) {
            return {};
        }
        return QImage(reinterpret_cast<const uchar*>(bytes.constData()), width, height, stride,
                      format)
            .copy();
    }

    bool ShowsBackground() const {
        const QImage shot = Grab(QRect(0, 0, kKdeOutputWidth, kKdeOutputHeight));
        if (shot.size() != QSize(kKdeOutputWidth, kKdeOutputHeight)) {
            return false;
        }
        for (const QPoint probe : {QPoint(0, 0), QPoint(kKdeOutputWidth - 2, kKdeOutputHeight - 2),
                                   QPoint(641, 402), QPoint(1000, 10)}) {
            if (shot.pixel(probe) != DesktopPixel(probe.x(), probe.y())) {
                return false;
            }
        }
        return true;
    }

    // One action of the fake input device, answered once KWin has it.
    bool Act(const QString& action) const {
        if (m_input == nullptr || m_input->state() != QProcess::Running) {
            return false;
        }
        const QByteArray line = action.toLatin1() + '\n';
        if (m_input->write(line) != line.size() || !m_input->waitForBytesWritten(2000)) {
            return false;
        }
        const QString answer = QStringLiteral("done %1\n").arg(++m_actions);
        return PollUntil([&] { return LogTail(QStringLiteral("input"), 200).contains(answer); },
                         3000, 5);
    }

    // Runs a KWin script and returns the lines KWin logged for it, up to the one holding
    // "korvell-end <token>".
    std::optional<QStringList> RunScript(const QString& source, const QString& token) const {
        const QString name = QStringLiteral("korvell-") + token;
        const QString file = Folder() + QStringLiteral("/") + name + QStringLiteral(".js");
        if (!WriteFile(name + QStringLiteral(".js"), source.toUtf8())) {
            return std::nullopt;
        }
        const auto call = [this](const QString& method, const QVariantList& arguments) {
            QDBusMessage message = QDBusMessage::createMethodCall(
                QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                QStringLiteral("org.kde.kwin.Scripting"), method);
            message.setArguments(arguments);
            return Bus().call(message, QDBus::Block, 5000);
        };
        const QDBusMessage loaded = call(QStringLiteral("loadScript"), {file, name});
        std::optional<QStringList> lines;
        if (loaded.type() == QDBusMessage::ReplyMessage &&
            call(QStringLiteral("start"), {}).type() == QDBusMessage::ReplyMessage) {
            const QString end = QStringLiteral("korvell-end ") + token;
            PollUntil(
                [&] {
                    const QString log = LogTail(QStringLiteral("kwin"), 1 << 20);
                    if (!log.contains(end)) {
                        return false;
                    }
                    lines = log.split(QLatin1Char('\n'));
                    return true;
                },
                5000, 10);
        }
        call(QStringLiteral("unloadScript"), {name});
        QFile::remove(file);
        return lines;
    }

    KdeSessionOptions m_options;
    QString m_grab;    // the tests' client of KWin's screenshot interface
    QString m_display; // KWin's Xwayland's
    QString m_busAddress;
    QString m_busName;
    QProcess* m_input = nullptr; // the fake input device, one of the daemons
    mutable unsigned long m_actions = 0;
};

} // namespace korvell::test
