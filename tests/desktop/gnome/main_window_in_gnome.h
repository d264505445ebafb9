#pragma once

// The real korvell-color-picker's main window in a GnomeSession: the program started as its user
// starts it, natively on Wayland, watched from outside: its windows through the shell's probe,
// what they show through the shell's screenshots. GNOME leaves a window's decorations to the
// program, so the shell's frame of the main window holds Qt's title bar and border around the
// client area.

#include "../session/main_window_layout.h"
#include "../session/waits.h"
#include "gnome_program.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvell::test {

class MainWindowInGnome {
public:
    explicit MainWindowInGnome(const GnomeSession& session, const QStringList& arguments = {})
        : m_session(session), m_logName(QStringLiteral("korvell-%1").arg(++s_count)) {
        m_process = session.Start(ProgramInGnome(session), arguments, ProgramEnvironment(session),
                                  m_logName);
    }

    ~MainWindowInGnome() {
        if (m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(3000)) {
                m_process->kill();
                m_process->waitForFinished(3000);
            }
        }
    }
    MainWindowInGnome(const MainWindowInGnome&) = delete;
    MainWindowInGnome& operator=(const MainWindowInGnome&) = delete;

    qint64 Pid() const { return m_process->processId(); }
    bool Running() const { return m_process->state() == QProcess::Running; }
    QString Log() const { return m_session.LogTail(m_logName); }

    std::vector<GnomeWindow> Windows() const {
        std::vector<GnomeWindow> mine;
        for (const GnomeWindow& window : m_session.Windows()) {
            if (window.pid == Pid()) {
                mine.push_back(window);
            }
        }
        return mine;
    }

    std::optional<GnomeWindow> MainWindow() const {
        for (const GnomeWindow& window : Windows()) {
            if (window.title == QLatin1String(kProgramTitle)) {
                return window;
            }
        }
        return std::nullopt;
    }

    // Waits out the splash for the main window, drawn, in its place; false when it never came.
    bool WaitForMainWindow(int timeoutMs = 25000) {
        const bool shown = WaitUntil(
            [&] {
                const std::optional<GnomeWindow> main = MainWindow();
                if (!Running() || !main || main->fullscreen ||
                    main->frame.width() < kMainWindowSize.width() ||
                    main->frame.height() < kMainWindowSize.height()) {
                    return !Running();
                }
                m_frame = main->frame.size();
                return Shows(*main);
            },
            timeoutMs);
        return shown && Running();
    }

    // The client area inside the shell's frame: Qt's border is as wide left, right and below,
    // and its title bar takes the rest above.
    std::optional<QRect> ClientArea() const {
        const std::optional<GnomeWindow> main = MainWindow();
        if (!main || main->fullscreen) {
            return std::nullopt;
        }
        return ClientAreaOf(main->frame);
    }
    static QRect ClientAreaOf(const QRect& frame) {
        const int side = (frame.width() - kMainWindowSize.width()) / 2;
        const int top = frame.height() - kMainWindowSize.height() - side;
        return QRect(frame.topLeft() + QPoint(side, top), kMainWindowSize);
    }

    QPoint CaptureButton() const { return Client().topLeft() + kCaptureButtonCentre; }
    QRect Container() const { return kContainerDrawingArea.translated(Client().topLeft()); }

    // Whether the main window covers the monitor full screen.
    bool FullScreen() const {
        const std::optional<GnomeWindow> main = MainWindow();
        return main && main->fullscreen && main->frame == QRect(0, 0, kGnomeWidth, kGnomeHeight);
    }

    // Whether the user sees the window: at least half of its client area is not the background
    // (a window may stay mapped yet draw nothing while the desktop is taken).
    bool Shows(const GnomeWindow& window) const {
        const QImage shot = m_session.Screenshot();
        if (shot.isNull()) {
            return false;
        }
        const QRect area = ClientAreaOf(window.frame).intersected(shot.rect());
        qint64 background = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                background += shot.pixel(x, y) == DesktopPixel(x, y) ? 1 : 0;
            }
        }
        return !area.isEmpty() && background * 2 < qint64{area.width()} * area.height();
    }

    // The main window alone, back after a capture: its own size again, not full screen, drawn, and
    // no other window of ours on the screen.
    bool BackAlone() const {
        const std::vector<GnomeWindow> windows = Windows();
        return windows.size() == 1 && windows.front().title == QLatin1String(kProgramTitle) &&
               !windows.front().fullscreen && windows.front().frame.size() == m_frame &&
               Shows(windows.front());
    }

    // Moves the main window as the user would drag it; true once the shell has it there.
    bool MoveTo(QPoint frameTopLeft) const {
        return m_session.MoveWindow(Pid(), QLatin1String(kProgramTitle), frameTopLeft) &&
               WaitUntil(
                   [&] {
                       const std::optional<GnomeWindow> main = MainWindow();
                       return main && main->frame.topLeft() == frameTopLeft;
                   },
                   3000);
    }

    // What the program shows, for failure messages.
    std::string Describe() const {
        std::string text = "the program's windows:";
        for (const GnomeWindow& window : Windows()) {
            text += " \"" + window.title.toStdString() + "\" at " + Where(window.frame.topLeft()) +
                    " " + std::to_string(window.frame.width()) + "x" +
                    std::to_string(window.frame.height()) +
                    (window.fullscreen ? " full-screen" : "") + (window.focused ? " focused" : "") +
                    ";";
        }
        return text + (Running() ? "" : " (the program has ended)");
    }

private:
    QRect Client() const { return ClientArea().value_or(QRect(QPoint(), kMainWindowSize)); }

    const GnomeSession& m_session;
    QString m_logName;
    std::unique_ptr<QProcess> m_process;
    QSize m_frame; // the main window's frame as the shell first showed it
    static inline int s_count = 0;
};

} // namespace korvell::test
