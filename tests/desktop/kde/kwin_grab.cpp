// What KWin shows, for the KDE desktop tests: one call of KWin's screenshot interface, the picture
// on standard output as one line "WIDTH HEIGHT STRIDE FORMAT ASKED" (FORMAT a QImage::Format,
// ASKED when the call went to KWin, in seconds of CLOCK_REALTIME) followed by its bytes. KWin lets
// a program use that interface only where a desktop file names the program's executable and lists
// the interface, and reads the executable of a process of its own user only: the tests run it in
// the session as the session's user, with a desktop file of its own.
//
//   korvell_kde_kwin_grab area X Y WIDTH HEIGHT   the output there, without the pointer
//   korvell_kde_kwin_grab window ID               what a window draws itself, with its alpha
//                                                  channel, without KWin's decoration or shadow
//
// Exits 1 when KWin refuses or its picture does not come whole.

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QVariantMap>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {

bool WriteAll(const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

QByteArray ReadAll(int fd, qsizetype size) {
    QByteArray bytes;
    char buffer[65536];
    while (bytes.size() < size) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        bytes.append(buffer, got);
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    QVariantMap options{{QStringLiteral("include-cursor"), false},
                        {QStringLiteral("native-resolution"), true}};
    QString method;
    QVariantList callArguments;
    if (arguments.size() == 5 && arguments[0] == QLatin1String("area")) {
        method = QStringLiteral("CaptureArea");
        callArguments = {arguments[1].toInt(), arguments[2].toInt(), arguments[3].toUInt(),
                         arguments[4].toUInt()};
    } else if (arguments.size() == 2 && arguments[0] == QLatin1String("window")) {
        method = QStringLiteral("CaptureWindow");
        callArguments = {arguments[1]};
        options.insert(QStringLiteral("include-decoration"), false);
        options.insert(QStringLiteral("include-shadow"), false);
    } else {
        std::fprintf(stderr, "usage: korvell_kde_kwin_grab area X Y WIDTH HEIGHT | window ID\n");
        return 2;
    }
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        return 1;
    }
    QDBusMessage reply;
    timespec asked{};
    {
        // The message holds a copy of the pipe's writing end until it goes, and KWin's copy must
        // be the last for the end of the picture to show.
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
            QStringLiteral("org.kde.KWin.ScreenShot2"), method);
        callArguments << options << QVariant::fromValue(QDBusUnixFileDescriptor(pipe[1]));
        call.setArguments(callArguments);
        ::close(pipe[1]);
        const QDBusConnection bus = QDBusConnection::sessionBus(); // connected before the stamp
        ::clock_gettime(CLOCK_REALTIME, &asked);
        reply = bus.call(call, QDBus::Block, 10000);
    }
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        std::fprintf(stderr, "KWin: %s\n", qPrintable(reply.errorMessage()));
        return 1;
    }
    const QVariantMap results = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
    const int height = results.value(QStringLiteral("height")).toInt();
    const int stride = results.value(QStringLiteral("stride")).toInt();
    const qsizetype size = qsizetype{stride} * height;
    const QByteArray bytes = size > 0 ? ReadAll(pipe[0], size) : QByteArray();
    if (size <= 0 || bytes.size() < size) {
        std::fprintf(stderr, "KWin's picture did not come whole\n");
        return 1;
    }
    const QByteArray header = QStringLiteral("%1 %2 %3 %4 %5.%6\n")
                                  .arg(results.value(QStringLiteral("width")).toInt())
                                  .arg(height)
                                  .arg(stride)
                                  .arg(results.value(QStringLiteral("format")).toInt())
                                  .arg(static_cast<qint64>(asked.tv_sec))
                                  .arg(static_cast<qint64>(asked.tv_nsec), 9, 10, QLatin1Char('0'))
                                  .toLatin1();
    return WriteAll(header.constData(), header.size()) && WriteAll(bytes.constData(), size) ? 0 : 1;
}
