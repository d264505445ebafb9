#pragma once

#include <QImage>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QVariantMap>

#include <atomic>
#include <memory>

namespace korvell::test {

// KWin's screenshot interface for tests (org.kde.KWin.ScreenShot2), on a bus the test names (a
// FakePortal's): it owns org.kde.KWin there and answers the way the test sets, writing its
// picture's bytes into the caller's pipe before its reply. Like KWin, it answers a request for a
// display that does not exist with InvalidScreen, after its permission check. It answers from a
// thread of its own, as KWin from a process of its own: the source asks it, once, with a call
// that blocks.
class FakeKWin {
public:
    enum class Answer {
        Picture,        // `picture`, as raw ARGB32 premultiplied pixels
        NotAuthorized,  // every call: the program's desktop file does not grant the interface
        Short,          // half the picture's bytes, then the pipe closes
        TooMany,        // the picture's bytes and more
        Oversized,      // says 40000 x 40000 pixels, writes nothing
        TwoBytesAPixel, // says RGB16 with its bytes
        StrideTooSmall, // says a line is shorter than its pixels
        Failed,         // an error reply
        Silent,         // no reply at all
    };

    explicit FakeKWin(const QString& busAddress);
    ~FakeKWin();
    FakeKWin(const FakeKWin&) = delete;
    FakeKWin& operator=(const FakeKWin&) = delete;

    bool Running() const { return m_running; }

    // Set before the calls.
    std::atomic<Answer> answer = Answer::Picture;
    QImage picture;

    // What was asked.
    std::atomic<int> workspaceCalls = 0;
    QVariantMap LastOptions() const {
        const QMutexLocker lock(&m_mutex);
        return m_lastOptions;
    }

private:
    class Object;
    mutable QMutex m_mutex;
    QVariantMap m_lastOptions;
    QThread m_thread;
    QString m_connectionName;
    std::unique_ptr<Object> m_object;
    bool m_running = false;
};

} // namespace korvell::test
