#include "platform/portal/portal_screen_source.h"

#include "platform/kwin/kwin_screenshot.h"
#include "platform/portal/portal_request.h"
#include "platform/stretch_copy.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QFile>
#include <QImageReader>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <cstring>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace korvell {

namespace {

using namespace std::chrono_literals;

bool PortalOnBus(const QDBusConnection& connection) {
    if (!connection.isConnected() || connection.interface() == nullptr) {
        return false;
    }
    const QString name = QLatin1String(kPortalService);
    if (connection.interface()->isServiceRegistered(name).value()) {
        return true;
    }
    const QDBusReply<QStringList> activatable =
        connection.interface()->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(name);
}

SnapshotScreen::Outcome OutcomeOf(const PortalAnswer& answer) {
    switch (answer.kind) {
    case PortalAnswer::Kind::Answered:
        return answer.code == 0 ? SnapshotScreen::Outcome::Done : SnapshotScreen::Outcome::Refused;
    case PortalAnswer::Kind::CallFailed:
        return SnapshotScreen::Outcome::Unavailable;
    case PortalAnswer::Kind::NoAnswer:
        break;
    }
    return SnapshotScreen::Outcome::NoAnswer;
}

// The time as the kernel stamps files with it (its coarse clock, which may lag the precise one
// by a tick).
timespec FileClockNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

// Whether the portal wrote `path` for a request sent at `sent`: a regular file of ours, last
// written since then. A desktop writes each screenshot as a new file in the user's pictures
// folder, where they would pile up; a file that was there before is not the portal's to give
// away, and is left alone.
bool WrittenForRequest(const QString& path, timespec sent) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::getuid()) {
        return false;
    }
    const timespec written = status.st_mtim;
    return written.tv_sec > sent.tv_sec ||
           (written.tv_sec == sent.tv_sec && written.tv_nsec >= sent.tv_nsec);
}

// The screenshot the portal wrote: only a local file is read, and only up to a size no desktop
// reaches, so a hostile answer cannot make us allocate without bound. The file goes once read,
// where the portal wrote it for this request.
QImage ReadScreenshot(const QVariantMap& results, timespec sent) {
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile()) {
        return {};
    }
    const QString path = uri.toLocalFile();
    QImage image;
    {
        QImageReader reader(path);
        const QSize size = reader.size();
        if (size.isValid() &&
            std::int64_t{size.width()} * size.height() <= kMaxStretchSourcePixels) {
            image = reader.read();
        }
    }
    if (WrittenForRequest(path, sent)) {
        QFile::remove(path);
    }
    if (image.isNull()) {
        return {};
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

// The "color" result: three doubles from 0 to 1.
bool ReadColour(const QVariantMap& results, QColor& colour) {
    const QVariant value = results.value(QStringLiteral("color"));
    if (!value.canConvert<QDBusArgument>()) {
        return false;
    }
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("(ddd)")) {
        return false;
    }
    double channels[3] = {};
    argument.beginStructure();
    argument >> channels[0] >> channels[1] >> channels[2];
    argument.endStructure();
    int levels[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (!(channels[i] >= 0.0 && channels[i] <= 1.0)) {
            return false; // NaN included
        }
        levels[i] = qRound(channels[i] * 255.0);
    }
    colour = QColor(levels[0], levels[1], levels[2]);
    return true;
}

class DBusPortalScreenSource final : public PortalScreenSource {
public:
    explicit DBusPortalScreenSource(const QString& busAddress)
        : m_connection(busAddress.isEmpty()
                           ? QDBusConnection::sessionBus()
                           : QDBusConnection::connectToBus(
                                 busAddress, QStringLiteral("korvell-portal-") +
                                                 QUuid::createUuid().toString(QUuid::Id128))),
          m_kwinScreenshots(KWinScreenshotsPermitted(m_connection)) {}
    ~DBusPortalScreenSource() override {
        if (m_connection.name() != QDBusConnection::sessionBus().name()) {
            QDBusConnection::disconnectFromBus(m_connection.name());
        }
    }

    // Whether a capture can be tried at all: KWin or the portal answers on the bus.
    bool CanReadScreen() const override { return m_kwinScreenshots || PortalOnBus(m_connection); }
    QRect DesktopRect() const override { return m_desktop.rect(); }
    QPoint PointerPosition() const override { return m_pointer; }
    Qt::MouseButtons ButtonState() const override { return m_buttons; }
    // Our windows are hidden under the frozen picture while it is shown.
    bool IsWidgetAt(const QWidget&, QPoint) const override { return false; }

    bool StretchCopy(const QRect& source, QImage& destination) override {
        if (m_desktop.isNull() || destination.isNull()) {
            return false;
        }
        const auto read = [this](const QRect& part, std::uint32_t* topLeft, std::int64_t stride) {
            for (int y = 0; y < part.height(); ++y) {
                const auto* line =
                    reinterpret_cast<const std::uint32_t*>(m_desktop.constScanLine(part.y() + y));
                std::memcpy(topLeft + y * stride, line + part.x(),
                            static_cast<std::size_t>(part.width()) * 4);
            }
            return true;
        };
        if (!ComposeSource(source, {m_desktop.rect()}, m_buffer, read)) {
            return false;
        }
        StretchNearest(m_buffer.data(), source.width(), source.height(), destination);
        return true;
    }

    void SetTimeout(std::chrono::milliseconds timeout) override { m_timeout = timeout; }

    bool PictureMayShowCursor() const override { return !m_kwinScreenshots; }

    // KWin's own picture where it lets us have it: no cursor, no file, no PNG, sooner.
    void TakeScreenshot(QObject* context, ScreenshotDone done) override {
        if (m_kwinScreenshots) {
            TakeKWinScreenshot(m_connection, m_timeout, context, std::move(done));
            return;
        }
        QVariantMap options;
        options.insert(QStringLiteral("interactive"), false);
        options.insert(QStringLiteral("modal"), false);
        const timespec sent = FileClockNow();
        PortalRequest::Send(m_connection, QStringLiteral("Screenshot"), options, m_timeout, context,
                            [done = std::move(done), sent](const PortalAnswer& answer) {
                                Outcome outcome = OutcomeOf(answer);
                                QImage image;
                                if (outcome == Outcome::Done) {
                                    image = ReadScreenshot(answer.results, sent);
                                    if (image.isNull()) {
                                        outcome = Outcome::Unavailable;
                                    }
                                }
                                done(outcome, image);
                            });
    }

    void PickColour(QObject* context, ColourDone done) override {
        // The user chooses at leisure: allow far longer than for the screenshot.
        PortalRequest::Send(m_connection, QStringLiteral("PickColor"), {}, m_timeout * 10, context,
                            [done = std::move(done)](const PortalAnswer& answer) {
                                Outcome outcome = OutcomeOf(answer);
                                QColor colour;
                                if (outcome == Outcome::Done &&
                                    !ReadColour(answer.results, colour)) {
                                    outcome = Outcome::Unavailable;
                                }
                                done(outcome, colour);
                            });
    }

    void Freeze(const QImage& desktop) override {
        m_desktop = desktop.convertToFormat(QImage::Format_RGB32);
        m_buttons = Qt::NoButton;
    }
    void Thaw() override {
        m_desktop = QImage();
        m_buffer = {};
        m_buttons = Qt::NoButton;
    }
    bool Frozen() const override { return !m_desktop.isNull(); }
    const QImage& FrozenImage() const override { return m_desktop; }
    void SetPointer(QPoint desktopPixel) override { m_pointer = desktopPixel; }
    void SetButtons(Qt::MouseButtons buttons) override { m_buttons = buttons; }

private:
    QDBusConnection m_connection;
    bool m_kwinScreenshots;
    std::chrono::milliseconds m_timeout = 30s;
    QImage m_desktop;
    QPoint m_pointer;
    Qt::MouseButtons m_buttons;
    std::vector<std::uint32_t> m_buffer;
};

} // namespace

std::unique_ptr<PortalScreenSource> CreatePortalScreenSource(const QString& busAddress) {
    return std::make_unique<DBusPortalScreenSource>(busAddress);
}

} // namespace korvell
