#pragma once

// What the benchmarks on a real desktop session (sway, KWin) share: the baseline, one Screenshot
// from the plain D-Bus client of the portal run in the session, and the picker started there as a
// shortcut starts it.

#include "../tests/desktop/session/session_processes.h"
#include "test_paths.h"

#include <QProcess>
#include <QString>

#include <memory>
#include <optional>
#include <string>

namespace korvell::bench {

// One Screenshot asked of the portal by the plain client (bench_portal_screenshot_client at
// `client`): the milliseconds from its call leaving to the portal's answer arriving, as the client
// measures them; nullopt, with the client's words in `problem`, where the portal did not answer 0.
inline std::optional<double> PlainPortalScreenshotMs(const test::SessionProcesses& session,
                                                     const QString& client, std::string& problem) {
    const auto result = session.Run(session.Reachable(client), {QStringLiteral("1")}, 15000);
    const QList<QByteArray> answer = result.output.trimmed().split(' ');
    if (!result.Succeeded() || answer.size() != 2 || answer[0] != "0") {
        problem = "the portal did not answer the screenshot: " + result.output.toStdString() +
                  result.errors.toStdString();
        return std::nullopt;
    }
    return answer[1].toDouble();
}

// `korvell-color-picker --pick` started in the session natively on Wayland, its output going to
// the log `logName`.
inline std::unique_ptr<QProcess> StartPickerInSession(const test::SessionProcesses& session,
                                                      const QString& logName) {
    QProcessEnvironment environment = session.ClientEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    return session.Start(session.Reachable(QString::fromLatin1(test::kProgramDir)) +
                             QStringLiteral("/korvell-color-picker"),
                         {QStringLiteral("--pick")}, environment, logName);
}

} // namespace korvell::bench
