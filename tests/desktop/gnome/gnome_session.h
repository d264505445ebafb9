#pragma once

// A real GNOME desktop for the desktop tests: GNOME Shell 43 as a headless Wayland compositor on
// one virtual monitor, with its own runtime folder, a private session bus and a private system
// bus (the shell dies at start in its login-manager code without one), PipeWire for mutter's
// screen casts, settings in dconf (the background whose every pixel says where it is, no
// animations, no banners), and the real desktop portal: xdg-desktop-portal in front of
// xdg-desktop-portal-gnome, with the shell's own questions and colour picker behind it.
//
// The test process talks to the shell itself, over the session bus, as GNOME's own tools do:
//   input      mutter's remote desktop (org.gnome.Mutter.RemoteDesktop, with a screen cast of
//              the monitor linked to it for absolute pointer moves);
//   clipboard  the same remote-desktop session (EnableClipboard, SelectionRead): GNOME offers
//              no wlr data-control, so wl-paste cannot read it;
//   pictures   org.gnome.Shell.Screenshot, which answers only callers that own one of a few
//              names: the test owns org.gnome.Screenshot;
//   windows    a small shell extension of ours (probe/), which tells the windows the shell
//              manages and whether the overview or a modal dialog holds the screen, moves a
//              window as the user would, and lays a mark on the desktop under the windows.
// Run as root, the session runs as nobody (session/session_user.h) and its buses let root in.

#include "../session/desktop_pictures.h"
#include "../session/desktop_portal.h"
#include "../session/session_bus.h"
#include "../session/session_processes.h"

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace korvell::test {

// The size of the session's one virtual monitor.
inline constexpr int kGnomeWidth = 1280;
inline constexpr int kGnomeHeight = 800;
// The shell's top bar: what lies under it on the monitor is the bar, not the background.
inline constexpr int kGnomeTopBarHeight = 32;

// X keysyms the tests press.
inline constexpr quint32 kKeyEscape = 0xff1b;
inline constexpr quint32 kKeyReturn = 0xff0d;
inline constexpr quint32 kKeyTab = 0xff09;

// One window the shell manages.
struct GnomeWindow {
    QString title;
    qint64 pid = 0;
    QRect frame;
    bool fullscreen = false;
    bool focused = false;
};

struct GnomeSessionOptions {
    // Whether programs may take screenshots without being asked (the answer "Allow" already in
    // the permission store); otherwise the first screenshot asks.
    bool screenshotsAllowed = true;
};

class GnomeSession : public SessionProcesses {
public:
    explicit GnomeSession(GnomeSessionOptions options = {}) : m_options(options) {
        m_problem = StartSession();
    }

    ~GnomeSession() override { Stop(); }

    QProcessEnvironment ClientEnvironment() const override {
        QProcessEnvironment environment = m_base;
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_waylandDisplay);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_systemBusAddress);
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        return environment;
    }

    // What the monitor shows, through the shell's own screenshot; a null image when it fails.
    QImage Screenshot() const {
        const QString file = Folder() + QStringLiteral("/shots/shot-%1.png").arg(++m_screenshots);
        const QDBusMessage reply = Call(QStringLiteral("org.gnome.Shell.Screenshot"),
                                        QStringLiteral("/org/gnome/Shell/Screenshot"),
                                        QStringLiteral("org.gnome.Shell.Screenshot"),
                                        QStringLiteral("Screenshot"), {false, false, file});
        QImage image;
        if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool()) {
            image.load(file);
            QFile::remove(file);
        }
        return image.convertToFormat(QImage::Format_RGB32);
    }

    // The windows the shell manages, from our probe in the shell.
    std::vector<GnomeWindow> Windows() const {
        std::vector<GnomeWindow> windows;
        const QDBusMessage reply =
            Call(QStringLiteral("org.korvell.TestProbe"), QStringLiteral("/org/korvell/TestProbe"),
                 QStringLiteral("org.korvell.TestProbe"), QStringLiteral("Windows"), {});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            return windows;
        }
        const QDBusArgument list = reply.arguments().front().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            GnomeWindow window;
            int pid = 0;
            int x = 0;
            int y = 0;
            int width = 0;
            int height = 0;
            list.beginStructure();
            list >> window.title >> pid >> x >> y >> width >> height >> window.fullscreen >>
                window.focused;
            list.endStructure();
            window.pid = pid;
            window.frame = QRect(x, y, width, height);
            windows.push_back(window);
        }
        list.endArray();
        return windows;
    }

    // Moves the window of process `pid` titled `title` so that its frame's top-left corner is at
    // `to`, as the user would drag it (a program cannot place its own window here); false when
    // the shell has no such window. The shell moves it at once; the client may be told later.
    bool MoveWindow(qint64 pid, const QString& title, QPoint to) const {
        const QDBusMessage reply =
            Call(QStringLiteral("org.korvell.TestProbe"), QStringLiteral("/org/korvell/TestProbe"),
                 QStringLiteral("org.korvell.TestProbe"), QStringLiteral("Move"),
                 {static_cast<int>(pid), title, to.x(), to.y()});
        return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
    }

    // Lays an opaque rectangle of `colour` over the background, under every window, as if the
    // desktop itself had changed there; an empty rectangle takes it away.
    bool Mark(const QRect& area, QRgb colour) const {
        return Call(QStringLiteral("org.korvell.TestProbe"),
                    QStringLiteral("/org/korvell/TestProbe"),
                    QStringLiteral("org.korvell.TestProbe"), QStringLiteral("Mark"),
                    {area.x(), area.y(), area.width(), area.height(),
                     static_cast<uint>(colour & 0xffffff)})
                   .type() == QDBusMessage::ReplyMessage;
    }

    // Whether the shell is still starting, whether the overview is up, and how many modal
    // dialogs (the portal's questions, the colour picker) hold the screen; nullopt when the probe
    // does not answer.
    struct ShellState {
        bool startingUp = true;
        bool overview = false;
        int modal = 0;
    };
    std::optional<ShellState> State() const {
        const QDBusMessage reply =
            Call(QStringLiteral("org.korvell.TestProbe"), QStringLiteral("/org/korvell/TestProbe"),
                 QStringLiteral("org.korvell.TestProbe"), QStringLiteral("State"), {});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 3) {
            return std::nullopt;
        }
        return ShellState{reply.arguments().at(0).toBool(), reply.arguments().at(1).toBool(),
                          reply.arguments().at(2).toInt()};
    }

    // The pointer and keys, through mutter's remote desktop as a user's devices would give them.
    // A move goes to the middle of the monitor's pixel `to`.
    bool MovePointer(QPoint to) const { return MovePointerTo(QPointF(to) + QPointF(0.5, 0.5)); }
    bool MovePointerTo(QPointF to) const {
        return Input(QStringLiteral("NotifyPointerMotionAbsolute"), {m_stream, to.x(), to.y()});
    }
    // Moves the pointer from `from` to `to` in steps of about 20 pixels, as a hand drags it.
    bool DragPointer(QPoint from, QPoint to) const {
        const QPoint way = to - from;
        const int steps = std::max(1, std::max(std::abs(way.x()), std::abs(way.y())) / 20);
        for (int step = 1; step <= steps; ++step) {
            if (!MovePointer(from + way * step / steps)) {
                return false;
            }
            QThread::msleep(10);
        }
        return true;
    }
    bool PressButton() const { return Button(true); }
    bool ReleaseButton() const { return Button(false); }
    // A press in the middle of the pixel `at`, after a move on the way there and a moment's rest,
    // as a hand comes to a place and presses: the button stays down.
    bool PressAt(QPoint at) const {
        if (!MovePointer(at + QPoint(1, 1)) || !MovePointer(at)) {
            return false;
        }
        QThread::msleep(100);
        return PressButton();
    }
    // A click there.
    bool Click(QPoint at) const {
        const bool pressed = PressAt(at);
        QThread::msleep(60);
        return ReleaseButton() && pressed;
    }
    // A key press and release by X keysym, the key held about 50 ms as a hand holds it.
    bool Key(quint32 keysym) const {
        const bool pressed = Input(QStringLiteral("NotifyKeyboardKeysym"), {keysym, true});
        QThread::msleep(50);
        return Input(QStringLiteral("NotifyKeyboardKeysym"), {keysym, false}) && pressed;
    }

    // The text on the session's clipboard; nullopt when nothing owns the clipboard (or the text
    // could not be read in time).
    std::optional<QString> Clipboard() const {
        QDBusMessage reply;
        // Mutter ends a read's transfer a moment after the reader has seen all of it, and
        // refuses the next read until then ("Tried to read in parallel").
        PollUntil(
            [&] {
                reply = Call(QStringLiteral("org.gnome.Mutter.RemoteDesktop"), m_remoteDesktop,
                             QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"),
                             QStringLiteral("SelectionRead"),
                             {QStringLiteral("text/plain;charset=utf-8")});
                return !reply.errorMessage().contains(QLatin1String("in parallel"));
            },
            2000, 20);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            m_clipboardError = reply.errorMessage();
            return std::nullopt;
        }
        const auto descriptor = reply.arguments().front().value<QDBusUnixFileDescriptor>();
        if (!descriptor.isValid()) {
            return std::nullopt;
        }
        const int fd = descriptor.fileDescriptor();
        QByteArray text;
        const QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(deadline.remainingTime())) <= 0) {
                return std::nullopt;
            }
            char buffer[4096];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0) {
                return QString::fromUtf8(text);
            }
            if (n < 0) {
                return std::nullopt;
            }
            text.append(buffer, static_cast<int>(n));
        }
        return std::nullopt;
    }
    // Why the last clipboard read found nothing, as mutter said it.
    const QString& ClipboardError() const { return m_clipboardError; }

    // What the permission store holds for programs outside a sandbox taking screenshots:
    // true (allowed), false (denied), nullopt (never answered: the next screenshot asks).
    std::optional<bool> ScreenshotPermission() const {
        const QDBusMessage reply = Call(
            QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
            QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
            QStringLiteral("org.freedesktop.impl.portal.PermissionStore"), QStringLiteral("Lookup"),
            {QStringLiteral("screenshot"), QStringLiteral("screenshot")});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            return std::nullopt;
        }
        const QDBusArgument table = reply.arguments().front().value<QDBusArgument>();
        std::optional<bool> answer;
        table.beginMap();
        while (!table.atEnd()) {
            QString app;
            QStringList permissions;
            table.beginMapEntry();
            table >> app >> permissions;
            table.endMapEntry();
            if (app.isEmpty() && !permissions.isEmpty()) {
                answer = permissions.front() == QLatin1String("yes");
            }
        }
        table.endMap();
        return answer;
    }
    // Sets that answer, or forgets it (nullopt), as the user's settings would.
    bool SetScreenshotPermission(std::optional<bool> allowed) const {
        const QString store = QStringLiteral("org.freedesktop.impl.portal.PermissionStore");
        const QString path = QStringLiteral("/org/freedesktop/impl/portal/PermissionStore");
        if (!allowed.has_value()) {
            if (!ScreenshotPermission().has_value()) {
                return true;
            }
            return Call(store, path, store, QStringLiteral("DeletePermission"),
                        {QStringLiteral("screenshot"), QStringLiteral("screenshot"), QString()})
                       .type() == QDBusMessage::ReplyMessage;
        }
        return Call(store, path, store, QStringLiteral("SetPermission"),
                    {QStringLiteral("screenshot"), true, QStringLiteral("screenshot"), QString(),
                     QStringList{*allowed ? QStringLiteral("yes") : QStringLiteral("no")}})
                   .type() == QDBusMessage::ReplyMessage;
    }

    // The user's pictures folder, where GNOME's portal saves every screenshot it takes.
    QString PicturesFolder() const { return Folder() + QStringLiteral("/home/Pictures"); }
    // The files in it (and in its subfolders), relative to it.
    QStringList PicturesFiles() const {
        QStringList files;
        QDirIterator entries(PicturesFolder(), QDir::Files | QDir::Hidden,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            files << QDir(PicturesFolder()).relativeFilePath(entries.next());
        }
        files.sort();
        return files;
    }

    // How many calls of this method of the Screenshot portal ("Screenshot", "PickColor") the
    // session bus has carried to the portal.
    int PortalCalls(const QString& member) const {
        return korvell::test::PortalCalls(*this, member);
    }
    qint64 PortalPid() const { return m_portalPid; }

    // Whether the monitor shows the background wherever the top bar does not cover it (probes at
    // the corners and in the middle).
    bool ShowsBackground() const { return BackgroundMismatch(Screenshot()).isEmpty(); }
    // Where a screenshot does not show the background: empty when it does at every probe.
    static QString BackgroundMismatch(const QImage& shot) {
        if (shot.size() != QSize(kGnomeWidth, kGnomeHeight)) {
            return QStringLiteral("a screenshot of %1x%2").arg(shot.width()).arg(shot.height());
        }
        QString mismatch;
        for (const QPoint probe :
             {QPoint(0, kGnomeTopBarHeight), QPoint(kGnomeWidth - 1, kGnomeHeight - 1),
              QPoint(641, 402), QPoint(0, kGnomeHeight - 1), QPoint(1000, 100)}) {
            if (shot.pixel(probe) != DesktopPixel(probe.x(), probe.y())) {
                mismatch += QStringLiteral("(%1,%2) shows #%3; ")
                                .arg(probe.x())
                                .arg(probe.y())
                                .arg(shot.pixel(probe) & 0xffffff, 6, 16, QLatin1Char('0'));
            }
        }
        return mismatch;
    }

private:
    QDBusConnection Bus() const { return QDBusConnection(m_connectionName); }

    QDBusMessage Call(const QString& service, const QString& path, const QString& interface,
                      const QString& method, const QVariantList& arguments,
                      int timeoutMs = 10000) const {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        return Bus().call(message, QDBus::Block, timeoutMs);
    }

    bool Input(const QString& method, const QVariantList& arguments) const {
        return Call(QStringLiteral("org.gnome.Mutter.RemoteDesktop"), m_remoteDesktop,
                    QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"), method, arguments)
                   .type() == QDBusMessage::ReplyMessage;
    }

    bool Button(bool pressed) const {
        constexpr int kLeftButton = 0x110; // BTN_LEFT
        return Input(QStringLiteral("NotifyPointerButton"), {kLeftButton, pressed});
    }

    bool NameOwned(const QString& name) const {
        return Bus().isConnected() && Bus().interface()->isServiceRegistered(name).value();
    }

    QString StartSession() {
        if (QString problem = PrepareFolders(QStringLiteral("GNOME")); !problem.isEmpty()) {
            return problem;
        }
        if (!MakeFolder(QStringLiteral("home/Pictures"), 0700) ||
            !MakeFolder(QStringLiteral("shots"), 0700) ||
            !WriteFile(QStringLiteral("config/user-dirs.dirs"),
                       "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n") ||
            !WriteBackground(Folder() + QStringLiteral("/background.png"),
                             QSize(kGnomeWidth, kGnomeHeight)) ||
            !WriteInvisibleCursors(*this) || !WriteSettings() || !InstallProbe()) {
            return QStringLiteral("cannot write the session's files in %1").arg(Folder());
        }
        UseInvisibleCursors(*this, m_base);

        // The buses: the test process joins the session bus to drive the shell.
        QString problem;
        m_busAddress = StartBus(*this, BusKind::Session, QStringLiteral("bus"),
                                BusGuests::TestProcess, problem);
        if (m_busAddress.isEmpty()) {
            return problem;
        }
        m_systemBusAddress = StartBus(*this, BusKind::System, QStringLiteral("system_bus"),
                                      BusGuests::None, problem);
        if (m_systemBusAddress.isEmpty()) {
            return problem;
        }
        m_base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        m_base.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_systemBusAddress);
        m_base.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        static int sessions = 0;
        m_connectionName = QStringLiteral("korvell-gnome-session-%1").arg(++sessions);
        if (!QDBusConnection::connectToBus(m_busAddress, m_connectionName).isConnected()) {
            return QStringLiteral("the test cannot join the session bus: %1")
                .arg(Bus().lastError().message());
        }
        // The name that lets the test take the shell's screenshots.
        if (!Bus().registerService(QStringLiteral("org.gnome.Screenshot"))) {
            return QStringLiteral("cannot own org.gnome.Screenshot");
        }

        // Settings first: the shell reads them at start.
        Daemon(QStringLiteral("/usr/libexec/dconf-service"), {}, m_base, QStringLiteral("dconf"));
        if (!PollUntil([&] { return NameOwned(QStringLiteral("ca.desrt.dconf")); }, 10000)) {
            return Failure(QStringLiteral("dconf-service never came on the session bus"),
                           QStringLiteral("dconf"));
        }
        const Result settings =
            RunIn(m_base, QStringLiteral("sh"),
                  {QStringLiteral("-c"), QStringLiteral("dconf load / < '%1'")
                                             .arg(Folder() + QStringLiteral("/settings.ini"))});
        if (!settings.Succeeded()) {
            return QStringLiteral("dconf did not take the settings: %1")
                .arg(QString::fromLocal8Bit(settings.errors));
        }

        // Mutter's screen casts (and with them its remote desktop) need PipeWire.
        if (QString pipewire = StartPipeWire(*this, m_base); !pipewire.isEmpty()) {
            return pipewire;
        }

        // The compositor.
        QProcess* shell = Daemon(QStringLiteral("gnome-shell"),
                                 {QStringLiteral("--headless"), QStringLiteral("--wayland"),
                                  QStringLiteral("--no-x11"), QStringLiteral("--virtual-monitor"),
                                  QStringLiteral("%1x%2").arg(kGnomeWidth).arg(kGnomeHeight)},
                                 m_base, QStringLiteral("gnome-shell"));
        const QDir runtime(Folder() + QStringLiteral("/runtime"));
        const bool started = PollUntil(
            [&] {
                if (shell->state() != QProcess::Running) {
                    return true;
                }
                const QStringList wayland =
                    runtime.entryList({QStringLiteral("wayland-?")}, QDir::System);
                if (!wayland.isEmpty()) {
                    m_waylandDisplay = wayland.front();
                }
                return !m_waylandDisplay.isEmpty() &&
                       NameOwned(QStringLiteral("org.gnome.Shell.Screenshot")) &&
                       NameOwned(QStringLiteral("org.gnome.Mutter.RemoteDesktop")) &&
                       NameOwned(QStringLiteral("org.korvell.TestProbe"));
            },
            90000, 200);
        if (!started || shell->state() != QProcess::Running) {
            return Failure(QStringLiteral("GNOME Shell did not start (its Wayland socket, its "
                                          "screenshot and remote-desktop services and our probe)"),
                           QStringLiteral("gnome-shell"));
        }

        if (QString input = StartInput(); !input.isEmpty()) {
            return input;
        }

        // The shell starts in the overview: leave it as a user does, once the start is over.
        if (!PollUntil(
                [&] {
                    const std::optional<ShellState> state = State();
                    return state && !state->startingUp;
                },
                30000, 100)) {
            return Failure(QStringLiteral("the shell never finished starting"),
                           QStringLiteral("gnome-shell"));
        }
        if (!PollUntil(
                [&] {
                    const std::optional<ShellState> state = State();
                    if (state && !state->overview) {
                        return true;
                    }
                    Key(kKeyEscape);
                    return PollUntil(
                        [&] {
                            const std::optional<ShellState> now = State();
                            return now && !now->overview;
                        },
                        2000);
                },
                20000)) {
            return Failure(QStringLiteral("Escape did not leave the overview"),
                           QStringLiteral("gnome-shell"));
        }
        if (!PollUntil([&] { return ShowsBackground(); }, 20000, 200)) {
            const std::optional<ShellState> state = State();
            return Failure(QStringLiteral("the monitor never showed the background: %1 "
                                          "(overview %2, modal dialogs %3)")
                               .arg(BackgroundMismatch(Screenshot()))
                               .arg(state && state->overview)
                               .arg(state ? state->modal : -1),
                           QStringLiteral("gnome-shell"));
        }

        return StartPortal();
    }

    // A remote-desktop session with a screen cast of the monitor linked to it: pointer moves go
    // to the monitor's own pixels, and the session reads the clipboard.
    QString StartInput() {
        const QString service = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
        const QDBusMessage created =
            Call(service, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), service,
                 QStringLiteral("CreateSession"), {});
        if (created.type() != QDBusMessage::ReplyMessage) {
            return QStringLiteral("no remote-desktop session: %1").arg(created.errorMessage());
        }
        m_remoteDesktop = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QDBusMessage id =
            Call(service, m_remoteDesktop, QStringLiteral("org.freedesktop.DBus.Properties"),
                 QStringLiteral("Get"),
                 {QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"),
                  QStringLiteral("SessionId")});
        const QString sessionId =
            id.arguments().value(0).value<QDBusVariant>().variant().toString();
        const QString cast = QStringLiteral("org.gnome.Mutter.ScreenCast");
        const QDBusMessage castCreated =
            Call(cast, QStringLiteral("/org/gnome/Mutter/ScreenCast"), cast,
                 QStringLiteral("CreateSession"),
                 {QVariantMap{{QStringLiteral("remote-desktop-session-id"), sessionId}}});
        if (castCreated.type() != QDBusMessage::ReplyMessage) {
            return QStringLiteral("no screen cast for the remote desktop: %1")
                .arg(castCreated.errorMessage());
        }
        const QString castSession =
            castCreated.arguments().value(0).value<QDBusObjectPath>().path();
        const QDBusMessage stream =
            Call(cast, castSession, QStringLiteral("org.gnome.Mutter.ScreenCast.Session"),
                 QStringLiteral("RecordMonitor"), {QString(), QVariantMap()});
        if (stream.type() != QDBusMessage::ReplyMessage) {
            return QStringLiteral("the screen cast does not record the monitor: %1")
                .arg(stream.errorMessage());
        }
        m_stream = stream.arguments().value(0).value<QDBusObjectPath>().path();
        for (const QString& step : {QStringLiteral("Start"), QStringLiteral("EnableClipboard")}) {
            const QVariantList arguments =
                step == QLatin1String("Start") ? QVariantList() : QVariantList{QVariantMap()};
            const QDBusMessage reply =
                Call(service, m_remoteDesktop,
                     QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"), step, arguments);
            if (reply.type() != QDBusMessage::ReplyMessage) {
                return Failure(QStringLiteral("the remote-desktop session refused %1: %2")
                                   .arg(step, reply.errorMessage()),
                               QStringLiteral("gnome-shell"));
            }
        }
        return {};
    }

    QString StartPortal() {
        const QProcessEnvironment client = ClientEnvironment();
        StartPermissionStore(*this, client);
        Daemon(QStringLiteral("/usr/libexec/xdg-desktop-portal-gnome"), {}, client,
               QStringLiteral("portal-gnome"));
        if (QString problem = WaitForPortalBackends(
                *this,
                {QStringLiteral("org.freedesktop.impl.portal.desktop.gnome"),
                 QStringLiteral("org.freedesktop.impl.portal.PermissionStore")},
                {QStringLiteral("portal-gnome"), QStringLiteral("permission-store")});
            !problem.isEmpty()) {
            return problem;
        }
        if (m_options.screenshotsAllowed && !SetScreenshotPermission(true)) {
            return QStringLiteral("the permission store did not take the screenshot answer");
        }
        return StartPortalFront(*this, client, m_portalPid);
    }

    bool WriteSettings() const {
        const QString background =
            QStringLiteral("file://") + Folder() + QStringLiteral("/background.png");
        const QByteArray settings = QStringLiteral("[org/gnome/desktop/background]\n"
                                                   "picture-uri='%1'\n"
                                                   "picture-uri-dark='%1'\n"
                                                   "picture-options='centered'\n"
                                                   "[org/gnome/desktop/interface]\n"
                                                   "enable-animations=false\n"
                                                   "enable-hot-corners=false\n"
                                                   "cursor-theme='invisible'\n"
                                                   "[org/gnome/desktop/notifications]\n"
                                                   "show-banners=false\n"
                                                   "[org/gnome/desktop/screensaver]\n"
                                                   "lock-enabled=false\n"
                                                   "[org/gnome/desktop/session]\n"
                                                   "idle-delay=uint32 0\n"
                                                   "[org/gnome/shell]\n"
                                                   "welcome-dialog-last-shown-version='999'\n"
                                                   "disable-user-extensions=false\n"
                                                   "enabled-extensions=['probe@korvell.test']\n")
                                        .arg(background)
                                        .toUtf8();
        return WriteFile(QStringLiteral("settings.ini"), settings);
    }

    // Our probe, where the shell looks for the user's extensions.
    bool InstallProbe() const {
        const QString target = QStringLiteral("data/gnome-shell/extensions/probe@korvell.test");
        if (!MakeFolder(QStringLiteral("data/gnome-shell"), 0700) ||
            !MakeFolder(QStringLiteral("data/gnome-shell/extensions"), 0700) ||
            !MakeFolder(target, 0700)) {
            return false;
        }
        for (const char* name : {"metadata.json", "extension.js"}) {
            QFile source(QStringLiteral(KORVELL_GNOME_PROBE "/") + QLatin1String(name));
            if (!source.open(QIODevice::ReadOnly) ||
                !WriteFile(target + QLatin1Char('/') + QLatin1String(name), source.readAll())) {
                return false;
            }
        }
        return true;
    }

    void Stop() {
        if (!m_connectionName.isEmpty()) {
            QDBusConnection::disconnectFromBus(m_connectionName);
        }
        // The portal first, the shell and the buses last.
        StopProcesses();
    }

    GnomeSessionOptions m_options;
    QString m_waylandDisplay;
    QString m_busAddress;
    QString m_systemBusAddress;
    QString m_connectionName;
    QString m_remoteDesktop; // the remote-desktop session's object path
    QString m_stream;        // its screen cast's stream of the monitor
    qint64 m_portalPid = 0;
    mutable int m_screenshots = 0;
    mutable QString m_clipboardError;
};

} // namespace korvell::test
