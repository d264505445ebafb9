/*
 * Sends one desktop-portal method call and turns whichever ending comes first into a single
 * PortalAnswer: the Response signal on a request path, a failed or timed-out method call, or the
 * request's own timer. Send builds the request and subscribes at the path the handle token
 * predicts, then makes the call and also follows any path the reply names. Follow records each
 * subscribed path so that Finish can unsubscribe from all of them. Finish is the one exit: guarded
 * by m_finished, it stops the timer, drops the subscriptions, detaches from the context and
 * schedules deletion before running the callback.
 */
#include "platform/portal/portal_request.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRandomGenerator>

namespace korvell {

namespace {

// The method call itself may wait a little longer than the request: the request's own deadline
// decides, never the bus's.
constexpr std::chrono::milliseconds kCallGrace{1000};

// The bus reports a call that went unanswered under any of these three types, and each one counts
// as the portal not answering.
bool CallTimedOut(QDBusError::ErrorType type) {
    return type == QDBusError::NoReply || type == QDBusError::Timeout ||
           type == QDBusError::TimedOut;
}

} // namespace

QString PortalRequestPath(const QDBusConnection& connection, const QString& handleToken) {
    // ":1.42" becomes "1_42".
    QString sender = connection.baseService();
    if (sender.startsWith(QLatin1Char(':'))) {
        sender.remove(0, 1);
    }
    // Object path elements take only letters, digits and underscores, so the dots of a unique bus
    // name cannot stay.
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, handleToken);
}

PortalRequest::PortalRequest(const QDBusConnection& connection, QObject* context, Done done)
    : QObject(context), m_connection(connection), m_done(std::move(done)) {
    m_timeout.setSingleShot(true);
    // The timer's end finishes with a default PortalAnswer, whose kind is NoAnswer and code is 2.
    connect(&m_timeout, &QTimer::timeout, this, [this] { Finish({}); });
}

void PortalRequest::Send(const QDBusConnection& connection, const QString& method,
                         QVariantMap options, std::chrono::milliseconds timeout, QObject* context,
                         Done done) {
    auto* request = new PortalRequest(connection, context, std::move(done));
    if (!connection.isConnected()) {
        PortalAnswer answer;
        answer.kind = PortalAnswer::Kind::CallFailed;
        answer.error = QStringLiteral("no session bus");
        // Without a bus the callback runs before Send returns, and the timer is never started.
        request->Finish(answer);
        return;
    }
    // Letters, digits and underscores only: the token becomes part of an object path.
    const QString token =
        QStringLiteral("korvell_%1")
            .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    // Inserted into Send's own copy of the options, so the caller's map is untouched.
    options.insert(QStringLiteral("handle_token"), token);
    request->Follow(PortalRequestPath(connection, token));

    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                                       QLatin1String(kPortalScreenshot), method);
    call << QString() << options; // no parent window: ours is hidden by now
    auto* watcher = new QDBusPendingCallWatcher(
        connection.asyncCall(call, static_cast<int>((timeout + kCallGrace).count())), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, request,
            [request](QDBusPendingCallWatcher* finished) {
                // The watcher is owned by the request; it is deleted later because this runs
                // inside its own finished signal.
                finished->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                if (reply.isError()) {
                    PortalAnswer answer;
                    // A call that timed out is a portal that did not answer, not one without
                    // the method: both end at the request's one deadline.
                    answer.kind = CallTimedOut(reply.error().type())
                                      ? PortalAnswer::Kind::NoAnswer
                                      : PortalAnswer::Kind::CallFailed;
                    answer.error = reply.error().name();
                    request->Finish(answer);
                    return;
                }
                // Follow ignores the named path when it equals the predicted one or the request
                // has already finished.
                request->Follow(reply.value().path());
            });
    request->m_timeout.start(timeout);
}

void PortalRequest::Follow(const QString& path) {
    // Skipping a path seen before keeps each subscription single, so the matching disconnect in
    // Finish removes it.
    if (m_finished || m_paths.contains(path)) {
        return;
    }
    m_paths.append(path);
    m_connection.connect(QLatin1String(kPortalService), path, QLatin1String(kPortalRequest),
                         QStringLiteral("Response"), this, SLOT(OnResponse(uint, QVariantMap)));
}

void PortalRequest::OnResponse(uint code, const QVariantMap& results) {
    PortalAnswer answer;
    answer.kind = PortalAnswer::Kind::Answered;
    answer.code = code;
    answer.results = results;
    Finish(answer);
}

void PortalRequest::Finish(const PortalAnswer& answer) {
    if (m_finished) {
        return;
    }
    m_finished = true;
    m_timeout.stop();
    for (const QString& path : std::as_const(m_paths)) {
        m_connection.disconnect(QLatin1String(kPortalService), path, QLatin1String(kPortalRequest),
                                QStringLiteral("Response"), this,
                                SLOT(OnResponse(uint, QVariantMap)));
    }
    // `done` may delete the context this request hangs on: leave it first.
    const Done done = std::move(m_done);
    setParent(nullptr);
    deleteLater();
    // A request may have been given an empty callback; it still deletes itself.
    if (done) {
        done(answer);
    }
}

} // namespace korvell
