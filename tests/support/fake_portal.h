#pragma once

#include <QColor>
#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace korvell::test {

// A desktop portal for tests: a private session bus (a dbus-daemon of its own) on which this
// object owns org.freedesktop.portal.Desktop and answers the Screenshot interface's two
// methods the way the test sets. Answers come as the Response signal of the request object the
// caller's handle_token names, sent right after the method's reply.
class FakePortal {
public:
    enum class ScreenshotAnswer {
        Picture,    // response 0 with the uri of `picturePath`
        NewPicture, // a copy of `picturePath` written for the request (as desktops write their
                    // screenshots): response 0 with its uri, which `lastWritten` holds
        Cancelled,  // response 1
        Failed,     // response 2
        Silent,     // a handle, then nothing
        NotOffered, // the method call fails: no such method
        NoPicture,  // response 0 with the uri of a file that is no picture
        Stalled,    // not even the method's reply: a portal process that hangs
    };
    enum class PickAnswer {
        Colour,
        Cancelled,
        Silent,
        NotOffered,
        OutOfRange, // response 0 with channels beyond 0..1
    };

    FakePortal();
    ~FakePortal();
    FakePortal(const FakePortal&) = delete;
    FakePortal& operator=(const FakePortal&) = delete;

    // False (with the reason) where no bus could be started or the name not taken.
    bool Running() const { return m_running; }
    const QString& Problem() const { return m_problem; }
    // The private bus's address, for the code under test.
    const QString& Address() const { return m_address; }

    ScreenshotAnswer screenshot = ScreenshotAnswer::Picture;
    QString picturePath;
    PickAnswer pick = PickAnswer::NotOffered;
    QColor colour;
    // Answers on a request path of its own choosing (as portals before handle tokens did).
    bool ownRequestPath = false;

    // What was asked.
    int screenshotCalls = 0;
    int pickCalls = 0;
    QVariantMap lastOptions;
    QString lastHandle;
    QString lastWritten;

private:
    class Object;
    QProcess m_daemon;
    QString m_address;
    QString m_connectionName;
    std::unique_ptr<Object> m_object;
    bool m_running = false;
    QString m_problem;
};

} // namespace korvell::test
