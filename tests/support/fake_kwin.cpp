/*
 * Stands in for KWin's ScreenShot2 service on a bus the test names. The constructor opens a
 * uniquely named connection, registers a virtual object at the ScreenShot2 path and claims
 * org.kde.KWin, then moves the object onto FakeKWin's own thread. For each call, the handler reads
 * the owner's `answer` and `picture`. For a served CaptureWorkspace, it records the options under
 * the owner's mutex, writes pixel bytes into the caller's pipe, and only then sends a reply
 * describing the picture's geometry. The destructor unregisters and disconnects before stopping
 * the thread.
 */
#include "fake_kwin.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QUuid>

#include <cerrno>
#include <unistd.h>

namespace korvell::test {

namespace {
constexpr const char* kService = "org.kde.KWin";
constexpr const char* kPath = "/org/kde/KWin/ScreenShot2";
constexpr const char* kInterface = "org.kde.KWin.ScreenShot2";

// Writes the whole buffer, retrying a write interrupted by a signal and moving past partial
// writes; any other error or a zero-byte write ends it silently with the rest unwritten.
void WriteAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        data += written;
        size -= written;
    }
}
} // namespace

class FakeKWin::Object final : public QDBusVirtualObject {
public:
    explicit Object(FakeKWin& owner) : m_owner(owner) {}

    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.kde.KWin.ScreenShot2\">"
            "<method name=\"CaptureScreen\"><arg type=\"s\" direction=\"in\"/>"
            "<arg type=\"a{sv}\" direction=\"in\"/><arg type=\"h\" direction=\"in\"/>"
            "<arg type=\"a{sv}\" direction=\"out\"/></method>"
            "<method name=\"CaptureWorkspace\"><arg type=\"a{sv}\" direction=\"in\"/>"
            "<arg type=\"h\" direction=\"in\"/><arg type=\"a{sv}\" direction=\"out\"/></method>"
            "</interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Returning false reports the message as unhandled, leaving it to Qt.
        if (message.interface() != QLatin1String(kInterface)) {
            return false;
        }
        // Checked before the method name, so CaptureScreen also gets the authorization error
        // rather than InvalidScreen.
        if (m_owner.answer == Answer::NotAuthorized) {
            connection.send(message.createErrorReply(
                QStringLiteral("org.kde.KWin.ScreenShot2.Error.NoAuthorized"),
                QStringLiteral("The process is not authorized to take a screenshot")));
            return true;
        }
        // Every CaptureScreen call fails this way, whatever screen name it carries.
        if (message.member() == QLatin1String("CaptureScreen")) {
            connection.send(message.createErrorReply(
                QStringLiteral("org.kde.KWin.ScreenShot2.Error.InvalidScreen"),
                QStringLiteral("Invalid screen requested")));
            return true;
        }
        // Only CaptureWorkspace with exactly its two arguments, the options map and the pipe
        // descriptor, is served.
        if (message.member() != QLatin1String("CaptureWorkspace") ||
            message.arguments().size() != 2) {
            return false;
        }
        // Counted before the answer is applied, so Failed and Silent calls are counted too.
        ++m_owner.workspaceCalls;
        {
            // The map is read by LastOptions from the test's thread, hence the mutex; the counter
            // above is atomic instead.
            const QMutexLocker lock(&m_owner.m_mutex);
            m_owner.m_lastOptions = qdbus_cast<QVariantMap>(message.arguments().at(0));
        }
        const QDBusUnixFileDescriptor pipe =
            qvariant_cast<QDBusUnixFileDescriptor>(message.arguments().at(1));
        // The announced format, stride and size all come from this converted image, so by default
        // they match the bytes written; a 4 x 3 picture gives stride 16 and 48 bytes.
        const QImage picture = m_owner.picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVariantMap results{{QStringLiteral("type"), QStringLiteral("raw")},
                            {QStringLiteral("width"), uint(picture.width())},
                            {QStringLiteral("height"), uint(picture.height())},
                            {QStringLiteral("stride"), uint(picture.bytesPerLine())},
                            {QStringLiteral("format"), uint(picture.format())},
                            {QStringLiteral("scale"), 1.0}};
        const auto* bytes = reinterpret_cast<const char*>(picture.constBits());
        qsizetype size = picture.sizeInBytes();
        switch (m_owner.answer.load()) {
        case Answer::Picture:
        case Answer::NotAuthorized:
            break;
        case Answer::Short:
            // A 48-byte picture sends 24 bytes.
            size /= 2;
            break;
        case Answer::TooMany:
            // The full picture is written here and again after the switch, so twice its size
            // reaches the pipe.
            WriteAll(pipe.fileDescriptor(), bytes, size);
            break; // and once more below
        case Answer::Oversized:
            // 160000 is 40000 pixels of 4 bytes; with size 0, no pixel follows the claim.
            results.insert(QStringLiteral("width"), 40000u);
            results.insert(QStringLiteral("height"), 40000u);
            results.insert(QStringLiteral("stride"), 160000u);
            size = 0;
            break;
        case Answer::TwoBytesAPixel:
            // The bytes still come from the ARGB32 buffer, only the first width * 2 * height of
            // them; a 4 x 3 picture announces stride 8 and sends 24 bytes.
            results.insert(QStringLiteral("format"), uint(QImage::Format_RGB16));
            results.insert(QStringLiteral("stride"), uint(picture.width() * 2));
            size = qsizetype{picture.width()} * 2 * picture.height();
            break;
        case Answer::StrideTooSmall:
            // The format stays ARGB32 at 4 bytes a pixel, yet each line is said to hold only width
            // * 2 bytes; the byte count follows that stride.
            results.insert(QStringLiteral("stride"), uint(picture.width() * 2));
            size = qsizetype{picture.width()} * 2 * picture.height();
            break;
        case Answer::Failed:
            connection.send(
                message.createErrorReply(QStringLiteral("org.kde.KWin.ScreenShot2.Error.Cancelled"),
                                         QStringLiteral("Screenshot got cancelled")));
            return true;
        // Neither bytes nor a reply are sent.
        case Answer::Silent:
            return true;
        }
        // Small pictures only: the pipe holds them whole before anyone reads.
        WriteAll(pipe.fileDescriptor(), bytes, size);
        // Sent only after the bytes are in the pipe.
        connection.send(message.createReply(QVariant::fromValue(results)));
        return true;
    }

private:
    FakeKWin& m_owner;
};

FakeKWin::FakeKWin(const QString& busAddress) {
    // A unique name keeps this connection apart from any other named connection in the process,
    // including a FakePortal's.
    m_connectionName = QStringLiteral("fake-kwin-") + QUuid::createUuid().toString(QUuid::Id128);
    QDBusConnection connection = QDBusConnection::connectToBus(busAddress, m_connectionName);
    m_object = std::make_unique<Object>(*this);
    // The thread runs before the object is moved onto it.
    m_thread.start();
    m_object->moveToThread(&m_thread);
    // Short-circuits at the first failed step and leaves no reason; the named connection stays
    // open after the local handle goes out of scope.
    m_running = connection.isConnected() &&
                connection.registerVirtualObject(QLatin1String(kPath), m_object.get()) &&
                connection.registerService(QLatin1String(kService));
}

FakeKWin::~FakeKWin() {
    QDBusConnection connection(m_connectionName);
    connection.unregisterObject(QLatin1String(kPath));
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_thread.quit();
    // Joining here stops the thread before members are destroyed, including m_object, which is
    // declared after m_thread and so goes first.
    m_thread.wait();
}

} // namespace korvell::test
