#pragma once

// The real program as the user of a GnomeSession starts it: natively on Wayland, from where the
// session's user reaches it.

#include "gnome_session.h"
#include "test_paths.h"

#include <QPoint>
#include <QProcessEnvironment>
#include <QString>

#include <string>

namespace korvell::test {

inline std::string Where(QPoint point) {
    return std::to_string(point.x()) + "," + std::to_string(point.y());
}

// The program, with its palettes and help beside it.
inline QString ProgramInGnome(const GnomeSession& session) {
    return session.Reachable(QString::fromLatin1(kProgramDir)) +
           QStringLiteral("/korvell-color-picker");
}

// What the program sees when the user starts it: the session, with Qt on Wayland itself.
inline QProcessEnvironment ProgramEnvironment(const GnomeSession& session) {
    QProcessEnvironment environment = session.ClientEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    return environment;
}

} // namespace korvell::test
