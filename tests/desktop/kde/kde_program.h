#pragma once

// The real korvell-color-picker in a KdeSession, started as its user starts it (Qt's Wayland
// platform), watched from outside: its windows as KWin knows them, what they show through KWin's
// screenshot interface.

#include "../session/main_window_layout.h"
#include "../session/waits.h"
#include "kde_session.h"
#include "test_paths.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvell::test {

class ProgramInKde {
public:
    ProgramInKde(const KdeSession& session, const QStringList& arguments = {})
        : m_session(session), m_logName(QStringLiteral("korvell-%1").arg(++Counter())) {
        QProcessEnvironment environment = session.ProgramEnvironment();
        // KORVELL_PROGRAM_WAYLAND_DEBUG=1 logs every Wayland message of the program, for a look
        // at what it asked of KWin.
        if (qEnvironmentVariableIntValue("KORVELL_PROGRAM_WAYLAND_DEBUG") != 0) {
            environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("1"));
        }
        m_process = session.Start(session.Program(), arguments, environment, m_logName);
    }

    ~ProgramInKde() {
        if (m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(3000)) {
                m_process->kill();
                m_process->waitForFinished(3000);
            }
        }
    }
    ProgramInKde(const ProgramInKde&) = delete;
    ProgramInKde& operator=(const ProgramInKde&) = delete;

    qint64 Pid() const { return m_process->processId(); }
    bool Running() const { return m_process->state() == QProcess::Running; }
    QString Log() const { return m_session.LogTail(m_logName); }

    std::vector<KdeWindow> Windows() const {
        std::vector<KdeWindow> mine;
        if (const auto all = m_session.Windows()) {
            for (const KdeWindow& window : *all) {
                if (window.pid == Pid()) {
                    mine.push_back(window);
                }
            }
        }
        return mine;
    }

    static bool IsMain(const KdeWindow& window) {
        return window.caption == QLatin1String(kProgramTitle);
    }

    std::optional<KdeWindow> MainWindow() const {
        for (const KdeWindow& window : Windows()) {
            if (IsMain(window)) {
                return window;
            }
        }
        return std::nullopt;
    }

    // The main window in its own place, as the user sees it between captures: not full screen,
    // its client area the layout's size, and drawn (most of its pixels are not the background's).
    static bool InItsPlace(const KdeSession& session, const KdeWindow& window) {
        if (!IsMain(window) || window.fullScreen || window.client.size() != kMainWindowSize) {
            return false;
        }
        const QImage shot = session.Grab(window.client);
        return shot.size() == window.client.size() &&
               DifferenceFromBackground(shot, window.client.topLeft()).pixels * 2 >
                   qint64{shot.width()} * shot.height();
    }

    // The main window alone, back after a capture: in its own place, and no other window of ours.
    bool BackAlone() const {
        const std::vector<KdeWindow> windows = Windows();
        return windows.size() == 1 && InItsPlace(m_session, windows.front());
    }

    // Waits out the splash for the main window in its place.
    std::optional<KdeWindow> WaitForMainWindow(int timeoutMs = 30000) const {
        std::optional<KdeWindow> main;
        WaitUntil(
            [&] {
                main = MainWindow();
                return (main && InItsPlace(m_session, *main)) || !Running();
            },
            timeoutMs);
        return main && InItsPlace(m_session, *main) ? main : std::nullopt;
    }

    // The main window become the frozen desktop: full screen over the whole output, and drawing
    // an opaque picture itself (while the desktop's picture is taken it is full screen but
    // transparent). The window's own picture in `picture`.
    bool ShowsFrozenDesktop(QImage* picture = nullptr) const {
        const std::optional<KdeWindow> main = MainWindow();
        if (!main || !main->fullScreen ||
            main->rect != QRect(0, 0, kKdeOutputWidth, kKdeOutputHeight)) {
            return false;
        }
        const QImage shot = m_session.GrabWindow(main->id);
        if (shot.size() != QSize(kKdeOutputWidth, kKdeOutputHeight)) {
            return false;
        }
        for (int y = 0; y < shot.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
            for (int x = 0; x < shot.width(); ++x) {
                if (qAlpha(line[x]) != 255) {
                    return false;
                }
            }
        }
        if (picture != nullptr) {
            *picture = shot;
        }
        return true;
    }

    QPoint Origin() const {
        const std::optional<KdeWindow> main = MainWindow();
        return main ? main->client.topLeft() : QPoint();
    }
    QPoint CaptureButton() const { return Origin() + kCaptureButtonCentre; }
    QRect Container() const { return kContainerDrawingArea.translated(Origin()); }

    // What the program shows, for failure messages.
    std::string Describe() const {
        std::string text = "the program's windows:";
        const std::vector<KdeWindow> windows = Windows();
        for (const KdeWindow& w : windows) {
            text += " \"" + w.caption.toStdString() + "\" at " + std::to_string(w.rect.x()) + "," +
                    std::to_string(w.rect.y()) + " " + std::to_string(w.rect.width()) + "x" +
                    std::to_string(w.rect.height()) + " (client " + std::to_string(w.client.x()) +
                    "," + std::to_string(w.client.y()) + " " + std::to_string(w.client.width()) +
                    "x" + std::to_string(w.client.height()) + ")" +
                    (w.fullScreen ? " full-screen" : "") + (w.active ? " active" : "") +
                    (w.decorated ? " decorated" : "") + ";";
        }
        if (windows.empty()) {
            text += " none";
        }
        return text + (Running() ? "" : " (the program has ended)");
    }

private:
    static int& Counter() {
        static int counter = 0;
        return counter;
    }

    const KdeSession& m_session;
    QString m_logName;
    std::unique_ptr<QProcess> m_process;
};

} // namespace korvell::test
