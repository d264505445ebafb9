#pragma once

// The private D-Bus buses of a desktop session. No service is activated on them, so what runs is
// what the session started. Every name may be owned, and everything may be sent and watched
// (dbus-monitor counts the calls to the portal).

#include "session_processes.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace korvell::test {

enum class BusKind { Session, System };

// Who else may connect to the bus besides its own user: the test process itself, run as root
// while the session runs as nobody, when it talks to the desktop's services directly.
enum class BusGuests { None, TestProcess };

// Starts a private bus of that kind in the session, listening on `socketName` in its runtime
// folder; its address ("unix:path=…"), or an empty string with `problem` set.
inline QString StartBus(SessionProcesses& session, BusKind kind, const QString& socketName,
                        BusGuests guests, QString& problem) {
    const QString type =
        kind == BusKind::Session ? QStringLiteral("session") : QStringLiteral("system");
    const QString socket = session.Folder() + QStringLiteral("/runtime/") + socketName;
    const QString guest = guests == BusGuests::TestProcess && session.User().AsRoot()
                              ? QStringLiteral("    <allow user=\"root\"/>\n"
                                               "    <allow user=\"%1\"/>\n")
                                    .arg(SessionUser::kUid)
                              : QString();
    const QByteArray configuration =
        QStringLiteral(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
            "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig>\n"
            "  <type>%1</type>\n"
            "  <listen>unix:path=%2</listen>\n"
            "  <auth>EXTERNAL</auth>\n"
            "  <policy context=\"default\">\n"
            "%3"
            "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            "    <allow eavesdrop=\"true\"/>\n"
            "    <allow own=\"*\"/>\n"
            "  </policy>\n"
            "</busconfig>\n")
            .arg(type, socket, guest)
            .toUtf8();
    const QString file = type + QStringLiteral("-bus.conf");
    if (!session.WriteFile(file, configuration)) {
        problem = QStringLiteral("cannot write %1").arg(file);
        return {};
    }
    const QString logName =
        kind == BusKind::Session ? QStringLiteral("dbus") : QStringLiteral("dbus-system");
    QProcess* bus = session.Daemon(
        QStringLiteral("dbus-daemon"),
        {QStringLiteral("--config-file=") + session.Folder() + QLatin1Char('/') + file,
         QStringLiteral("--nofork")},
        session.BaseEnvironment(), logName);
    if (!PollUntil([&] { return QFile::exists(socket) || bus->state() != QProcess::Running; },
                   10000) ||
        bus->state() != QProcess::Running) {
        problem = session.Failure(QStringLiteral("the %1 bus did not start").arg(type), logName);
        return {};
    }
    return QStringLiteral("unix:path=") + socket;
}

// Whether a name has an owner on the session's bus (its system bus with `kind` System).
inline bool NameOwned(const SessionProcesses& session, const QString& name,
                      BusKind kind = BusKind::Session) {
    const SessionProcesses::Result result = session.Run(
        QStringLiteral("gdbus"),
        {QStringLiteral("call"),
         kind == BusKind::Session ? QStringLiteral("--session") : QStringLiteral("--system"),
         QStringLiteral("--dest"), QStringLiteral("org.freedesktop.DBus"),
         QStringLiteral("--object-path"), QStringLiteral("/org/freedesktop/DBus"),
         QStringLiteral("--method"), QStringLiteral("org.freedesktop.DBus.NameHasOwner"), name},
        5000);
    return result.Succeeded() && result.output.contains("true");
}

} // namespace korvell::test
