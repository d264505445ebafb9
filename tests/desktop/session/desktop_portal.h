#pragma once

// The real desktop portal in a session: PipeWire (which the desktops' portal backends need), the
// permission store, xdg-desktop-portal itself in front of whatever backends the desktop's session
// started, and a record of every call programs make to its Screenshot interface.

#include "session_bus.h"
#include "session_processes.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace korvell::test {

// Starts PipeWire in the session; empty on success, else the problem.
inline QString StartPipeWire(SessionProcesses& session, const QProcessEnvironment& environment) {
    QProcess* pipewire =
        session.Daemon(QStringLiteral("pipewire"), {}, environment, QStringLiteral("pipewire"));
    const QString socket = session.Folder() + QStringLiteral("/runtime/pipewire-0");
    if (!PollUntil([&] { return QFile::exists(socket) || pipewire->state() != QProcess::Running; },
                   10000) ||
        pipewire->state() != QProcess::Running) {
        return session.Failure(QStringLiteral("PipeWire did not start"),
                               QStringLiteral("pipewire"));
    }
    return {};
}

// Starts the permission store, where the portal keeps what the user allowed.
inline void StartPermissionStore(SessionProcesses& session,
                                 const QProcessEnvironment& environment) {
    session.Daemon(QStringLiteral("/usr/libexec/xdg-permission-store"), {}, environment,
                   QStringLiteral("permission-store"));
}

// Waits for each backend to own its name on the session bus; empty when all did, else the problem
// with the ends of `logs`.
inline QString WaitForPortalBackends(const SessionProcesses& session, const QStringList& backends,
                                     const QStringList& logs) {
    for (const QString& backend : backends) {
        if (!PollUntil([&] { return NameOwned(session, backend); }, 15000)) {
            QString problem = QStringLiteral("%1 never came on the session bus").arg(backend);
            for (const QString& log : logs) {
                problem += QLatin1Char('\n') + session.Failure(QString(), log);
            }
            return problem;
        }
    }
    return {};
}

// Starts xdg-desktop-portal and the record of the calls to its Screenshot interface; the
// portal's process id in `pid`. Empty on success, else the problem.
inline QString StartPortalFront(SessionProcesses& session, const QProcessEnvironment& environment,
                                qint64& pid) {
    QProcess* portal =
        session.Daemon(QStringLiteral("/usr/libexec/xdg-desktop-portal"),
                       {QStringLiteral("--verbose")}, environment, QStringLiteral("portal"));
    if (!PollUntil(
            [&] { return NameOwned(session, QStringLiteral("org.freedesktop.portal.Desktop")); },
            15000)) {
        return session.Failure(QStringLiteral("xdg-desktop-portal never came on the session bus"),
                               QStringLiteral("portal"));
    }
    pid = portal->processId();

    // Every call to the Screenshot portal, as the bus carries it.
    session.Daemon(
        QStringLiteral("dbus-monitor"),
        {QStringLiteral("--session"),
         QStringLiteral("type='method_call',interface='org.freedesktop.portal.Screenshot'")},
        environment, QStringLiteral("portal-calls"));
    if (!PollUntil([&] { return !session.LogTail(QStringLiteral("portal-calls")).isEmpty(); },
                   10000)) {
        return session.Failure(QStringLiteral("dbus-monitor did not start"),
                               QStringLiteral("portal-calls"));
    }
    return {};
}

// How many calls of this method of the Screenshot portal ("Screenshot", "PickColor") the session
// bus has carried to the portal.
inline int PortalCalls(const SessionProcesses& session, const QString& member) {
    return session.LogTail(QStringLiteral("portal-calls"), 1 << 20)
        .count(QStringLiteral("member=") + member + QLatin1Char('\n'));
}

} // namespace korvell::test
