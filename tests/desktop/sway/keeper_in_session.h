#pragma once

// korvell-clipboard-keeper started inside a SwaySession as the picker starts it: the text on its
// standard input, its answer on standard output. A shell in the session runs it in the
// background and writes its process id, its standard output and error and its exit status to
// files, which the test reads from outside.

#include "sway_session.h"

#include <QByteArray>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

#include <csignal>
#include <sys/types.h>

namespace korvell::test {

class KeeperInSession {
public:
    KeeperInSession(const SwaySession& session, const QString& keeper, const QByteArray& text,
                    const QProcessEnvironment& environment,
                    const QStringList& arguments = {QStringLiteral("--wayland")}) {
        static int count = 0;
        m_files = session.Folder() + QStringLiteral("/keeper-%1").arg(++count);
        QFile input(m_files + QStringLiteral(".in"));
        if (input.open(QIODevice::WriteOnly)) {
            input.write(text);
            input.close();
            input.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                 QFile::ReadOther);
        }
        QString quoted;
        for (const QString& argument : arguments) {
            quoted += QStringLiteral(" '") + argument + QLatin1Char('\'');
        }
        const QString command = QStringLiteral("'%1'%2 < '%3.in' > '%3.out' 2> '%3.err' & "
                                               "echo $! > '%3.pid'; wait $!; echo $? > '%3.rc'")
                                    .arg(session.Reachable(keeper), quoted, m_files);
        m_shell = session.Start(QStringLiteral("sh"), {QStringLiteral("-c"), command}, environment,
                                QStringLiteral("keeper-%1").arg(count));
    }

    ~KeeperInSession() {
        if (!Ended() && Pid() > 0) {
            ::kill(Pid(), SIGKILL);
        }
        if (m_shell && m_shell->state() != QProcess::NotRunning) {
            m_shell->waitForFinished(3000);
        }
    }

    KeeperInSession(const KeeperInSession&) = delete;
    KeeperInSession& operator=(const KeeperInSession&) = delete;

    // The keeper's process id once the shell has started it; 0 before.
    pid_t Pid() const { return static_cast<pid_t>(Read(QStringLiteral(".pid")).trimmed().toInt()); }
    // A whole line on standard output: "owned" or "no clipboard".
    bool Answered() const { return Out().endsWith('\n'); }
    bool Owned() const { return Out() == "owned\n"; }
    bool Ended() const { return QFile::exists(m_files + QStringLiteral(".rc")); }
    int ExitStatus() const { return Read(QStringLiteral(".rc")).trimmed().toInt(); }
    QByteArray Out() const { return Read(QStringLiteral(".out")); }
    QByteArray Err() const { return Read(QStringLiteral(".err")); }

private:
    QByteArray Read(const QString& suffix) const {
        QFile file(m_files + suffix);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString m_files;
    std::unique_ptr<QProcess> m_shell;
};

} // namespace korvell::test
