// A plain D-Bus client of the desktop portal's Screenshot, for the benchmarks: it asks for a
// screenshot without a dialog, waits for the portal's answer and prints, one line each time,
// "<response> <milliseconds from the call leaving to the answer arriving>". Its argument is how
// many screenshots to ask for, one after the other. It runs in the desktop's session as its user
// (the portal refuses callers whose process it cannot look into).

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <cstdio>

class Answer : public QObject {
    Q_OBJECT
public:
    uint response = 2;
    QString uri;
    QEventLoop loop;
public slots:
    void Response(uint code, const QVariantMap& results) {
        response = code;
        uri = results.value(QStringLiteral("uri")).toString();
        loop.quit();
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1;
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString sender = bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    for (int i = 0; i < count; ++i) {
        const QString token = QStringLiteral("korvell%1").arg(i);
        const QString path =
            QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
        Answer answer;
        bus.connect(QStringLiteral("org.freedesktop.portal.Desktop"), path,
                    QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                    &answer, SLOT(Response(uint, QVariantMap)));
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"),
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"));
        call << QString()
             << QVariantMap{{QStringLiteral("interactive"), false},
                            {QStringLiteral("handle_token"), token}};
        QElapsedTimer clock;
        clock.start();
        bus.asyncCall(call);
        QTimer::singleShot(10000, &answer.loop, &QEventLoop::quit);
        answer.loop.exec();
        std::printf("%u %.3f\n", answer.response, static_cast<double>(clock.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
        // The portal's picture is ours to delete.
        if (!answer.uri.isEmpty()) {
            QFile::remove(QUrl(answer.uri).toLocalFile());
        }
    }
    return 0;
}

#include "portal_screenshot_client.moc"
