#pragma once

// A desktop backend: only what links korvell_platform_backends (the program's composition root,
// the tests that need a real backend, the benchmarks) includes it; the windows take the service
// through its interface in src/platform.
#ifndef KORVELL_PLATFORM_BACKENDS
#error "a backend header outside the targets that link korvell_platform_backends"
#endif
#include <korvell/backends_linked.h> // found only where the backends are linked

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <chrono>
#include <functional>

namespace korvell {

// The desktop portal's well-known names.
inline constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
inline constexpr const char* kPortalScreenshot = "org.freedesktop.portal.Screenshot";
inline constexpr const char* kPortalRequest = "org.freedesktop.portal.Request";

// How one portal request ended.
struct PortalAnswer {
    enum class Kind {
        Answered,   // the Response signal came: `code` and `results` hold it
        CallFailed, // the method call itself failed (no such method, no portal): `error`
        NoAnswer,   // nothing came within the time allowed
    };
    Kind kind = Kind::NoAnswer;
    uint code = 2; // 0 success, 1 cancelled by the user, 2 failed otherwise
    QVariantMap results;
    QString error;
};

// The request object path the portal uses for a handle token of ours on this connection.
QString PortalRequestPath(const QDBusConnection& connection, const QString& handleToken);

// One call of a portal method whose answer comes later as the Response signal of a request
// object. The signal is subscribed to before the call, at the path the handle token fixes, so an
// answer sent at once is not missed; should the portal name another path, that one is followed
// too. `done` runs once; the request then deletes itself. Deleting `context` first drops it
// without calling `done`.
class PortalRequest : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const PortalAnswer&)>;

    static void Send(const QDBusConnection& connection, const QString& method, QVariantMap options,
                     std::chrono::milliseconds timeout, QObject* context, Done done);

private slots:
    void OnResponse(uint code, const QVariantMap& results);

private:
    PortalRequest(const QDBusConnection& connection, QObject* context, Done done);
    void Follow(const QString& path);
    void Finish(const PortalAnswer& answer);

    QDBusConnection m_connection;
    Done m_done;
    QStringList m_paths;
    QTimer m_timeout;
    bool m_finished = false;
};

} // namespace korvell
