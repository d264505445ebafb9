/*
 * Runs a desktop portal for tests on a private bus. The constructor starts a dbus-daemon, reads
 * its address, connects under a unique name, registers a virtual object at the portal path and
 * claims the portal name. Any failed step ends construction with a Problem text and Running false.
 * The handler reads the owner's configured answers and writes what it was asked into the owner's
 * public fields. For a served call, it replies with a request path, then emits a Response signal
 * on that path with a code and results, either at once or 100 ms later.
 */
#include "fake_portal.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QUuid>

namespace korvell::test {

namespace {
constexpr const char* kService = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kInterface = "org.freedesktop.portal.Screenshot";
} // namespace

class FakePortal::Object final : public QDBusVirtualObject {
public:
    Object(FakePortal& owner, const QDBusConnection& connection)
        : m_owner(owner), m_connection(connection) {}

    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.freedesktop.portal.Screenshot\">"
            "<method name=\"Screenshot\"><arg type=\"s\" direction=\"in\"/>"
            "<arg type=\"a{sv}\" direction=\"in\"/><arg type=\"o\" direction=\"out\"/></method>"
            "<method name=\"PickColor\"><arg type=\"s\" direction=\"in\"/>"
            "<arg type=\"a{sv}\" direction=\"in\"/><arg type=\"o\" direction=\"out\"/></method>"
            "</interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QLatin1String(kInterface)) {
            return false;
        }
        const bool shot = message.member() == QLatin1String("Screenshot");
        const bool pick = message.member() == QLatin1String("PickColor");
        if (!shot && !pick) {
            return false;
        }
        const QList<QVariant> arguments = message.arguments();
        // Options are read only when both arguments are present; otherwise an empty map is
        // recorded and no token is found.
        const QVariantMap options =
            arguments.size() == 2 ? qdbus_cast<QVariantMap>(arguments.at(1)) : QVariantMap();
        // Recorded for every call of either method, including NotOffered and Stalled ones.
        m_owner.lastOptions = options;
        if (shot) {
            ++m_owner.screenshotCalls;
        } else {
            ++m_owner.pickCalls;
        }
        const bool offered = shot ? m_owner.screenshot != ScreenshotAnswer::NotOffered
                                  : m_owner.pick != PickAnswer::NotOffered;
        if (!offered) {
            // UnknownMethod is sent even though introspection lists both methods.
            connection.send(message.createErrorReply(QDBusError::UnknownMethod,
                                                     QStringLiteral("not offered here")));
            return true;
        }
        if (shot && m_owner.screenshot == ScreenshotAnswer::Stalled) {
            // Neither reply nor signal is sent.
            return true; // the caller's call runs into its own timeout
        }
        // The request path the portal documents: the caller's unique name without ':' and
        // with '_' for '.', then the caller's token.
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        // With ownRequestPath, the caller's token is ignored, so the caller can learn the path
        // only from the reply.
        const QString token = m_owner.ownRequestPath
                                  ? QStringLiteral("portal_chosen")
                                  : options.value(QStringLiteral("handle_token")).toString();
        const QString handle =
            QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
        m_owner.lastHandle = handle;
        // The reply goes out before any Response, so the handle is known first.
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(handle))));

        // Stays 0 for success; Cancelled sets 1 and Failed sets 2.
        uint code = 0;
        QVariantMap results;
        if (shot) {
            switch (m_owner.screenshot) {
            case ScreenshotAnswer::Picture:
                results.insert(QStringLiteral("uri"),
                               QUrl::fromLocalFile(m_owner.picturePath).toString());
                break;
            case ScreenshotAnswer::NewPicture: {
                // Static, so the count is shared by every FakePortal in the process and keeps
                // rising across tests: the first request writes picturePath + ".request-1.png".
                static int written = 0;
                m_owner.lastWritten =
                    m_owner.picturePath + QStringLiteral(".request-%1.png").arg(++written);
                // QFile::copy does not overwrite an existing file, so any earlier file of that
                // name is removed first.
                QFile::remove(m_owner.lastWritten);
                QFile::copy(m_owner.picturePath, m_owner.lastWritten);
                results.insert(QStringLiteral("uri"),
                               QUrl::fromLocalFile(m_owner.lastWritten).toString());
                break;
            }
            case ScreenshotAnswer::NoPicture:
                // The file exists but holds the process's command line, not an image.
                results.insert(
                    QStringLiteral("uri"),
                    QUrl::fromLocalFile(QStringLiteral("/proc/self/cmdline")).toString());
                break;
            case ScreenshotAnswer::Cancelled:
                code = 1;
                break;
            case ScreenshotAnswer::Failed:
                code = 2;
                break;
            // Silent has already sent its handle and now sends nothing more; NotOffered and
            // Stalled returned earlier and are listed only to complete the switch.
            case ScreenshotAnswer::Silent:
            case ScreenshotAnswer::NotOffered:
            case ScreenshotAnswer::Stalled:
                return true;
            }
        } else {
            switch (m_owner.pick) {
            case PickAnswer::Colour: {
                // Packs the colour as a structure of three doubles (signature "(ddd)"), using
                // QColor's 0..1 channel values.
                QDBusArgument colour;
                colour.beginStructure();
                colour << m_owner.colour.redF() << m_owner.colour.greenF()
                       << m_owner.colour.blueF();
                colour.endStructure();
                results.insert(QStringLiteral("color"), QVariant::fromValue(colour));
                break;
            }
            case PickAnswer::OutOfRange: {
                QDBusArgument colour;
                colour.beginStructure();
                // Red is above 1, green below 0, and blue is in range.
                colour << 2.0 << -1.0 << 0.5;
                colour.endStructure();
                results.insert(QStringLiteral("color"), QVariant::fromValue(colour));
                break;
            }
            case PickAnswer::Cancelled:
                code = 1;
                break;
            case PickAnswer::Silent:
            case PickAnswer::NotOffered:
                return true;
            }
        }
        // The signal has no destination, so it reaches whoever subscribed to the handle path: a
        // uint code, then the a{sv} results.
        QDBusMessage response = QDBusMessage::createSignal(
            handle, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        response << code << results;
        if (m_owner.ownRequestPath) {
            // Such portals answer after the caller has learnt the path from the reply: the
            // caller subscribes to it only then.
            QTimer::singleShot(
                100, [connection, response] { QDBusConnection(connection).send(response); });
        } else {
            connection.send(response);
        }
        return true;
    }

private:
    FakePortal& m_owner;
    QDBusConnection m_connection;
};

FakePortal::FakePortal() {
    // --print-address=1 makes the daemon print its bus address on standard output, which is read
    // below.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000)) {
        m_problem = QStringLiteral("dbus-daemon cannot start");
        return;
    }
    // Waits until a whole line is buffered, or until 5 s pass with no new output.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
    }
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty()) {
        m_problem = QStringLiteral("dbus-daemon printed no address");
        return;
    }
    m_connectionName = QStringLiteral("fake-portal-") + QUuid::createUuid().toString(QUuid::Id128);
    QDBusConnection connection = QDBusConnection::connectToBus(m_address, m_connectionName);
    if (!connection.isConnected()) {
        m_problem = QStringLiteral("cannot connect to the private bus");
        return;
    }
    // The object keeps its own copy of the connection.
    m_object = std::make_unique<Object>(*this, connection);
    if (!connection.registerVirtualObject(QLatin1String(kPath), m_object.get()) ||
        !connection.registerService(QLatin1String(kService))) {
        m_problem = QStringLiteral("cannot own the portal's name");
        return;
    }
    m_running = true;
}

FakePortal::~FakePortal() {
    // An empty name means construction stopped before connecting, so there is nothing to
    // unregister.
    if (!m_connectionName.isEmpty()) {
        QDBusConnection connection(m_connectionName);
        connection.unregisterObject(QLatin1String(kPath));
        QDBusConnection::disconnectFromBus(m_connectionName);
    }
    // Released only after the disconnect, so no message can still reach it.
    m_object.reset();
    if (m_daemon.state() != QProcess::NotRunning) {
        // The daemon is asked to terminate and is given up to 3 s to exit.
        m_daemon.terminate();
        m_daemon.waitForFinished(3000);
    }
}

} // namespace korvell::test
