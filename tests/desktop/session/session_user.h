#pragma once

#include "waits.h"

// Who runs a desktop session for the tests. Compositors refuse to run as root (sway) or want a
// user of their own (GNOME Shell): a test run as root runs the whole session, and every program
// it starts in it, as the unprivileged user nobody (uid/gid 65534); anyone else runs it as
// themselves. The build tree only has to be readable by that user.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace korvell::test {

class SessionUser {
public:
    static constexpr uid_t kUid = 65534;
    static constexpr gid_t kGid = 65534;

    SessionUser() : m_asRoot(::geteuid() == 0) {}

    // Whether the test runs as root, and the session as nobody.
    bool AsRoot() const { return m_asRoot; }
    uid_t Uid() const { return m_asRoot ? kUid : ::geteuid(); }

    // The command line that runs `program` as the session's user.
    std::pair<QString, QStringList> AsUser(const QString& program,
                                           const QStringList& arguments) const {
        if (!m_asRoot) {
            return {program, arguments};
        }
        // The parent-death signal is set again after the change of user, which clears it.
        QStringList all{QStringLiteral("--reuid=%1").arg(kUid),
                        QStringLiteral("--regid=%1").arg(kGid), QStringLiteral("--clear-groups"),
                        QStringLiteral("--pdeathsig=KILL"), program};
        all << arguments;
        return {QStringLiteral("setpriv"), all};
    }

    // A folder (or file) for the session's user.
    bool GiveToUser(const QString& path, mode_t mode) const {
        const QByteArray native = QFile::encodeName(path);
        if (m_asRoot && ::chown(native.constData(), kUid, kGid) != 0) {
            return false;
        }
        return ::chmod(native.constData(), mode) == 0;
    }

private:
    bool m_asRoot;
};

} // namespace korvell::test
