#pragma once

// What every desktop session of the tests shares: a temporary folder of its own (runtime, home,
// configuration, data, cache and log folders, all the session user's), the environment its
// programs start with, and the programs themselves, started as the session's user with their
// output in log files and ended with the session. A compositor's session derives from it and
// says what a program the user starts in it sees (ClientEnvironment).

#include "session_user.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <csignal>
#include <memory>
#include <signal.h>
#include <vector>

#include <sys/prctl.h>
#include <unistd.h>

namespace korvell::test {

class SessionProcesses {
public:
    // KORVELL_KEEP_DESKTOP_SESSION=1 keeps the session's folder (logs, pictures) for a look after
    // the test.
    SessionProcesses() {
        m_folder.setAutoRemove(qEnvironmentVariableIntValue("KORVELL_KEEP_DESKTOP_SESSION") == 0);
    }
    virtual ~SessionProcesses() { StopProcesses(); }

    SessionProcesses(const SessionProcesses&) = delete;
    SessionProcesses& operator=(const SessionProcesses&) = delete;

    bool Running() const { return m_problem.isEmpty(); }
    // Why the session could not be started, with the end of the failing part's log.
    const QString& Problem() const { return m_problem; }

    QString Folder() const { return m_folder.path(); }
    const SessionUser& User() const { return m_user; }

    // The environment of a program the user starts in the session.
    virtual QProcessEnvironment ClientEnvironment() const = 0;

    // Starts a program as the session's user, its output going to a log file named `logName`.
    std::unique_ptr<QProcess> Start(const QString& program, const QStringList& arguments,
                                    const QProcessEnvironment& environment,
                                    const QString& logName) const {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(m_folder.path());
        process->setStandardOutputFile(LogPath(logName), QIODevice::Append);
        process->setStandardErrorFile(LogPath(logName), QIODevice::Append);
        // The session ends with the test even when the test is killed (a CTest timeout).
        process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        const auto [command, commandArguments] = m_user.AsUser(program, arguments);
        process->start(command, commandArguments);
        process->waitForStarted(10000);
        return process;
    }

    struct Result {
        bool finished = false;
        int exitCode = -1;
        QByteArray output;
        QByteArray errors;
        bool Succeeded() const { return finished && exitCode == 0; }
    };

    // Runs a program in the session as its user and waits for it.
    Result Run(const QString& program, const QStringList& arguments, int timeoutMs = 10000) const {
        return RunIn(ClientEnvironment(), program, arguments, timeoutMs);
    }

    Result RunIn(const QProcessEnvironment& environment, const QString& program,
                 const QStringList& arguments, int timeoutMs = 10000) const {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_folder.path());
        const auto [command, commandArguments] = m_user.AsUser(program, arguments);
        process.start(command, commandArguments);
        Result result;
        if (!process.waitForStarted(10000)) {
            result.errors = process.errorString().toLocal8Bit();
            return result;
        }
        result.finished = process.waitForFinished(timeoutMs);
        if (!result.finished) {
            process.kill();
            process.waitForFinished(5000);
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.output = process.readAllStandardOutput();
        result.errors = process.readAllStandardError();
        return result;
    }

    // A path the session's user can reach: `path` itself where it can, else a copy of it (a file,
    // or a folder with all it holds) in the session's folder. A build tree may lie in a folder
    // only its owner can enter (root's home on a CI machine).
    QString Reachable(const QString& path) const {
        if (!m_user.AsRoot() ||
            RunIn(m_base, QStringLiteral("test"), {QStringLiteral("-x"), path}).Succeeded()) {
            return path;
        }
        const QFileInfo source(path);
        const QString copy = m_folder.filePath(QStringLiteral("reachable/") + source.fileName());
        if (QFileInfo::exists(copy)) {
            return copy;
        }
        QDir().mkpath(QFileInfo(copy).path());
        if (source.isFile()) {
            QFile::copy(path, copy);
            return copy;
        }
        QDirIterator entries(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
        QDir().mkpath(copy);
        while (entries.hasNext()) {
            const QString entry = entries.next();
            const QString target = copy + QLatin1Char('/') + QDir(path).relativeFilePath(entry);
            if (entries.fileInfo().isDir()) {
                QDir().mkpath(target);
            } else {
                QFile::copy(entry, target);
            }
        }
        return copy;
    }

    // Whether a process of this name runs in the session.
    bool ProcessRunning(const QString& name) const { return !SessionProcessIds(name).empty(); }

    // The end of one of the session's log files, for failure messages.
    QString LogTail(const QString& logName, int bytes = 1500) const {
        QFile file(LogPath(logName));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QByteArray all = file.readAll();
        return QString::fromLocal8Bit(all.right(bytes));
    }

    QString LogPath(const QString& logName) const {
        return m_folder.filePath(QStringLiteral("logs/") + logName + QStringLiteral(".log"));
    }

    // The processes of the session (found by its runtime folder in their environment), those
    // named `name` only when one is given.
    std::vector<pid_t> SessionProcessIds(const QString& name = {}) const {
        std::vector<pid_t> found;
        const QByteArray marker =
            "XDG_RUNTIME_DIR=" + QFile::encodeName(m_folder.filePath(QStringLiteral("runtime")));
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        for (const QString& entry : entries) {
            bool number = false;
            const pid_t pid = entry.toInt(&number);
            if (!number || pid == ::getpid()) {
                continue;
            }
            if (!name.isEmpty()) {
                QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
                if (!comm.open(QIODevice::ReadOnly) ||
                    QString::fromLocal8Bit(comm.readAll()).trimmed() != name) {
                    continue;
                }
            }
            QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
            if (!environ.open(QIODevice::ReadOnly)) {
                continue;
            }
            const QList<QByteArray> variables = environ.readAll().split('\0');
            if (variables.contains(marker)) {
                found.push_back(pid);
            }
        }
        return found;
    }

    // The parts of a session (its buses, its portal) start through these.

    bool MakeFolder(const QString& relative, mode_t mode) const {
        return QDir().mkpath(m_folder.filePath(relative)) &&
               m_user.GiveToUser(m_folder.filePath(relative), mode);
    }

    bool WriteFile(const QString& relative, const QByteArray& contents,
                   QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ReadGroup | QFile::ReadOther) const {
        QFile file(m_folder.filePath(relative));
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
            return false;
        }
        file.close();
        return file.setPermissions(permissions);
    }

    QString Failure(const QString& what, const QString& logName) const {
        return what + QStringLiteral("\n--- end of ") + logName + QStringLiteral(".log:\n") +
               LogTail(logName);
    }

    // Starts a long-running part of the session and keeps it for the end.
    QProcess* Daemon(const QString& program, const QStringList& arguments,
                     const QProcessEnvironment& environment, const QString& logName) {
        m_daemons.push_back(Start(program, arguments, environment, logName));
        return m_daemons.back().get();
    }

    // The environment every part of the session starts from.
    const QProcessEnvironment& BaseEnvironment() const { return m_base; }

protected:
    // The session's folders, each the user's: runtime, home, config, data, cache and logs, and
    // the environment every part of the session starts from. Empty on success, else the problem.
    QString PrepareFolders(const QString& desktop) {
        if (!m_folder.isValid()) {
            return QStringLiteral("no temporary folder");
        }
        const QString root = m_folder.path();
        if (!m_user.GiveToUser(root, 0700)) {
            return QStringLiteral("cannot give %1 to the session's user").arg(root);
        }
        for (const char* folder : {"runtime", "home", "config", "data", "cache", "logs"}) {
            if (!MakeFolder(QLatin1String(folder), 0700)) {
                return QStringLiteral("cannot make %1 in %2").arg(QLatin1String(folder), root);
            }
        }
        m_base.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
        m_base.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        m_base.insert(QStringLiteral("HOME"), m_folder.filePath(QStringLiteral("home")));
        m_base.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                      m_folder.filePath(QStringLiteral("runtime")));
        m_base.insert(QStringLiteral("XDG_CONFIG_HOME"),
                      m_folder.filePath(QStringLiteral("config")));
        m_base.insert(QStringLiteral("XDG_DATA_HOME"), m_folder.filePath(QStringLiteral("data")));
        m_base.insert(QStringLiteral("XDG_CACHE_HOME"), m_folder.filePath(QStringLiteral("cache")));
        m_base.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
        return {};
    }

    // Ends the session's parts in the reverse order of their start, then whatever they started
    // on their own and outlived them.
    void StopProcesses() {
        for (auto it = m_daemons.rbegin(); it != m_daemons.rend(); ++it) {
            QProcess& process = **it;
            if (process.state() == QProcess::NotRunning) {
                continue;
            }
            process.terminate();
            if (!process.waitForFinished(3000)) {
                process.kill();
                process.waitForFinished(3000);
            }
        }
        m_daemons.clear();
        if (m_folder.isValid()) {
            for (const pid_t pid : SessionProcessIds()) {
                ::kill(pid, SIGKILL);
            }
        }
    }

    SessionUser m_user;
    QTemporaryDir m_folder;
    QString m_problem;
    QProcessEnvironment m_base;
    std::vector<std::unique_ptr<QProcess>> m_daemons;
};

} // namespace korvell::test
