#include "platform/kwin/kwin_screenshot.h"

#include "platform/stretch_copy.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QSocketNotifier>
#include <QTimer>
#include <QVariantMap>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace korvell {

namespace {

const char* const kKWinService = "org.kde.KWin";
const char* const kScreenshotPath = "/org/kde/KWin/ScreenShot2";
const char* const kScreenshotInterface = "org.kde.KWin.ScreenShot2";
const char* const kInvalidScreen = "org.kde.KWin.ScreenShot2.Error.InvalidScreen";
// The pipe's buffer while KWin writes a picture into it: fewer, larger reads than the default.
constexpr int kPipeBuffer = 1 << 20;
// The most bytes a picture read may have: four for each of the most pixels any picture has.
constexpr qsizetype kMaxBytes = qsizetype{kMaxStretchSourcePixels} * 4;

// A call of KWin's screenshot interface whose picture goes to the pipe `writeEnd`.
QDBusMessage ScreenshotCall(const QString& method, QVariantList arguments, int writeEnd) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kKWinService), QLatin1String(kScreenshotPath),
                                       QLatin1String(kScreenshotInterface), method);
    arguments << QVariantMap{{QStringLiteral("include-cursor"), false},
                             {QStringLiteral("native-resolution"), true}};
    arguments << QVariant::fromValue(QDBusUnixFileDescriptor(writeEnd));
    call.setArguments(arguments);
    call.setAutoStartService(false);
    return call;
}

// The pixel formats KWin writes with four bytes a pixel, the only ones read.
bool FourBytesAPixel(QImage::Format format) {
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return true;
    default:
        return false;
    }
}

// The picture's layout as KWin's answer gives it, checked before a byte of it is trusted.
struct RawLayout {
    int width = 0;
    int height = 0;
    qsizetype stride = 0;
    QImage::Format format = QImage::Format_Invalid;

    static RawLayout From(const QVariantMap& results) {
        RawLayout layout;
        if (results.value(QStringLiteral("type"), QStringLiteral("raw")).toString() !=
            QLatin1String("raw")) {
            return layout;
        }
        const qint64 width = results.value(QStringLiteral("width")).toLongLong();
        const qint64 height = results.value(QStringLiteral("height")).toLongLong();
        const qint64 stride = results.value(QStringLiteral("stride")).toLongLong();
        const auto format =
            static_cast<QImage::Format>(results.value(QStringLiteral("format")).toInt());
        if (width <= 0 || height <= 0 || !FourBytesAPixel(format) || stride < width * 4 ||
            stride > kMaxBytes || stride * height > kMaxBytes) {
            return layout;
        }
        layout.width = static_cast<int>(width);
        layout.height = static_cast<int>(height);
        layout.stride = static_cast<qsizetype>(stride);
        layout.format = format;
        return layout;
    }
    bool Valid() const { return format != QImage::Format_Invalid; }
    qsizetype Bytes() const { return stride * height; }
};

// One screenshot on its way: KWin answers the call with the picture's layout and writes its
// pixels into the pipe from a thread of its own, before or after the answer, so both are
// awaited together and the pipe is drained as it fills.
class KWinScreenshotRead final : public QObject {
public:
    KWinScreenshotRead(int readEnd, std::chrono::milliseconds timeout, QObject* context,
                       SnapshotScreen::ScreenshotDone done)
        : QObject(context), m_fd(readEnd), m_done(std::move(done)) {
        m_readable = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_readable, &QSocketNotifier::activated, this, &KWinScreenshotRead::Drain);
        QTimer::singleShot(timeout, this,
                           [this] { Finish(SnapshotScreen::Outcome::NoAnswer, QImage()); });
    }
    ~KWinScreenshotRead() override { ::close(m_fd); }
    KWinScreenshotRead(const KWinScreenshotRead&) = delete;
    KWinScreenshotRead& operator=(const KWinScreenshotRead&) = delete;

    void Await(const QDBusPendingCall& call) {
        auto* watcher = new QDBusPendingCallWatcher(call, this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* answered) {
                    // The call keeps the message it sent, and with it a copy of the pipe's
                    // writing end: it goes now, so that the pipe ends where KWin stops writing.
                    answered->deleteLater();
                    const QDBusPendingReply<QVariantMap> reply = *answered;
                    if (reply.isError()) {
                        const QDBusError::ErrorType error = reply.error().type();
                        Finish(error == QDBusError::NoReply || error == QDBusError::Timeout
                                   ? SnapshotScreen::Outcome::NoAnswer
                                   : SnapshotScreen::Outcome::Unavailable,
                               QImage());
                        return;
                    }
                    m_layout = RawLayout::From(reply.value());
                    if (!m_layout.Valid() || m_bytes.size() > m_layout.Bytes()) {
                        Finish(SnapshotScreen::Outcome::Unavailable, QImage());
                        return;
                    }
                    m_bytes.reserve(m_layout.Bytes());
                    m_answered = true;
                    if (!m_ended) {
                        m_readable->setEnabled(true); // as it may have paused for the answer
                        Drain();
                    } else {
                        Check();
                    }
                });
    }

private:
    void Drain() {
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got > 0) {
                m_bytes.append(buffer, got);
                if (m_answered && m_bytes.size() > m_layout.Bytes()) {
                    Finish(SnapshotScreen::Outcome::Unavailable, QImage()); // more than it said
                    return;
                }
                if (!m_answered && m_bytes.size() >= kMaxBytes) {
                    m_readable->setEnabled(false); // KWin waits, its pipe full, for the answer
                    return;
                }
                continue;
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got == 0) { // KWin closed its end: everything it wrote is in
                m_readable->setEnabled(false);
                m_ended = true;
            }
            break; // EAGAIN: the rest later
        }
        Check();
    }

    void Check() {
        if (!m_answered) {
            return;
        }
        if (m_bytes.size() == m_layout.Bytes()) {
            const QImage raw(reinterpret_cast<const uchar*>(m_bytes.constData()), m_layout.width,
                             m_layout.height, m_layout.stride, m_layout.format);
            // Deep in both cases: `raw` only borrows the bytes.
            Finish(SnapshotScreen::Outcome::Done, raw.format() == QImage::Format_RGB32
                                                      ? raw.copy()
                                                      : raw.convertToFormat(QImage::Format_RGB32));
        } else if (m_ended) {
            Finish(SnapshotScreen::Outcome::Unavailable, QImage());
        }
    }

    void Finish(SnapshotScreen::Outcome outcome, const QImage& picture) {
        if (!m_done) {
            return;
        }
        m_readable->setEnabled(false);
        const SnapshotScreen::ScreenshotDone done = std::exchange(m_done, nullptr);
        deleteLater();
        done(outcome, picture);
    }

    int m_fd;
    SnapshotScreen::ScreenshotDone m_done;
    QSocketNotifier* m_readable = nullptr;
    QByteArray m_bytes;
    RawLayout m_layout;
    bool m_answered = false;
    bool m_ended = false;
};

} // namespace

bool KWinScreenshotsPermitted(const QDBusConnection& connection) {
    int pipe[2];
    if (!connection.isConnected() || ::pipe2(pipe, O_CLOEXEC) != 0) {
        return false;
    }
    QDBusMessage reply;
    {
        const QDBusMessage call = ScreenshotCall(
            QStringLiteral("CaptureScreen"), {QStringLiteral("korvell-no-such-display")}, pipe[1]);
        reply = connection.call(call, QDBus::Block, 1000);
    }
    ::close(pipe[0]);
    ::close(pipe[1]);
    return reply.type() == QDBusMessage::ErrorMessage &&
           reply.errorName() == QLatin1String(kInvalidScreen);
}

void TakeKWinScreenshot(const QDBusConnection& connection, std::chrono::milliseconds timeout,
                        QObject* context, SnapshotScreen::ScreenshotDone done) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        QTimer::singleShot(0, context, [done = std::move(done)] {
            done(SnapshotScreen::Outcome::Unavailable, QImage());
        });
        return;
    }
    ::fcntl(pipe[0], F_SETPIPE_SZ, kPipeBuffer); // a hint: the default size works too
    // KWin writes with a blocking end of its own.
    ::fcntl(pipe[1], F_SETFL, ::fcntl(pipe[1], F_GETFL) & ~O_NONBLOCK);
    auto* read = new KWinScreenshotRead(pipe[0], timeout, context, std::move(done));
    {
        // The message holds a copy of the writing end until it goes: KWin's must be the last,
        // for the end of the picture to show.
        const QDBusMessage call = ScreenshotCall(QStringLiteral("CaptureWorkspace"), {}, pipe[1]);
        // The deadline is the request's own; the bus's is only a backstop beyond it.
        read->Await(connection.asyncCall(call, static_cast<int>(timeout.count()) + 1000));
    }
    ::close(pipe[1]);
}

} // namespace korvell
