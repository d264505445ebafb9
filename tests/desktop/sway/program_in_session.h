#pragma once

// The real korvell-color-picker started inside a SwaySession as its user starts it, watched and
// driven from outside: its windows from sway's tree, what they show through grim.

#include "../session/program_layout.h"
#include "sway_session.h"
#include "test_paths.h"

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace korvell::test {

// Waits until `condition` holds; false at the deadline.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(100);
    }
    return true;
}

// Whether `condition` holds at every look for `forMs`.
inline bool HoldsFor(const std::function<bool()>& condition, int forMs) {
    const QDeadlineTimer deadline(forMs);
    while (!deadline.hasExpired()) {
        if (!condition()) {
            return false;
        }
        QThread::msleep(100);
    }
    return condition();
}

// How the program meets the desktop.
struct ProgramSetup {
    const char* name;     // for the test's name
    const char* platform; // QT_QPA_PLATFORM: "wayland", or "xcb" for Xwayland
    bool display = true;  // DISPLAY set (as on every desktop that runs Xwayland)
    QStringList arguments = {};
};

inline std::string SetupName(const ::testing::TestParamInfo<ProgramSetup>& info) {
    return info.param.name;
}

inline void PrintTo(const ProgramSetup& setup, std::ostream* out) {
    *out << setup.name << " (QT_QPA_PLATFORM=" << setup.platform
         << (setup.display ? "" : ", no DISPLAY") << ")";
}

class ProgramInSession {
public:
    ProgramInSession(const SwaySession& session, const ProgramSetup& setup)
        : m_session(session), m_logName(QStringLiteral("korvell-%1").arg(++Counter())) {
        QProcessEnvironment environment = session.ClientEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(setup.platform));
        if (!setup.display) {
            environment.remove(QStringLiteral("DISPLAY"));
        }
        // The program with its palettes and help beside it, where the session's user reaches them.
        m_process = session.Start(session.Reachable(QString::fromLatin1(kProgramDir)) +
                                      QStringLiteral("/korvell-color-picker"),
                                  setup.arguments, environment, m_logName);
    }

    ~ProgramInSession() {
        if (m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(3000)) {
                m_process->kill();
                m_process->waitForFinished(3000);
            }
        }
    }

    qint64 Pid() const { return m_process->processId(); }
    bool Running() const { return m_process->state() == QProcess::Running; }
    QString Log() const { return m_session.LogTail(m_logName); }

    std::vector<SwayView> Windows() const {
        std::vector<SwayView> mine;
        for (const SwayView& view : m_session.Views()) {
            if (view.pid == Pid()) {
                mine.push_back(view);
            }
        }
        return mine;
    }

    std::optional<SwayView> MainWindow() const {
        for (const SwayView& view : Windows()) {
            if (view.name == QLatin1String(kProgramTitle) && view.rect.size() == kMainWindowSize) {
                return view;
            }
        }
        return std::nullopt;
    }

    // A message box: a window with the program's caption that is not the main window.
    std::optional<SwayView> MessageBox() const {
        for (const SwayView& view : Windows()) {
            if (view.name == QLatin1String(kProgramTitle) && view.rect.size() != kMainWindowSize) {
                return view;
            }
        }
        return std::nullopt;
    }

    // The frozen desktop: a window of ours over the whole output.
    bool OverlayShown() const {
        for (const SwayView& view : Windows()) {
            if (view.fullscreen || view.rect.contains(QRect(0, 0, kOutputWidth, kOutputHeight))) {
                return true;
            }
        }
        return false;
    }

    // Whether the user sees this window of ours: at least half of its pixels are not the
    // background's at the same place (a window may stay mapped yet draw nothing while the
    // desktop is taken).
    bool Shows(const SwayView& view) const {
        const QImage shot = m_session.Grab(view.rect);
        if (shot.size() != view.rect.size()) {
            return false;
        }
        qint64 background = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QPoint place = view.rect.topLeft() + QPoint(x, y);
                background += shot.pixel(x, y) == DesktopPixel(place.x(), place.y()) ? 1 : 0;
            }
        }
        return background * 2 < qint64{shot.width()} * shot.height();
    }

    // Whether the user sees anything of the program.
    bool ShowsAnything() const {
        for (const SwayView& view : Windows()) {
            if (Shows(view)) {
                return true;
            }
        }
        return false;
    }

    // The main window alone, back after a capture: shown and drawn, and no other window of ours
    // (frozen desktop, notice or message) on the screen.
    bool BackAlone() const {
        const std::vector<SwayView> windows = Windows();
        return windows.size() == 1 && windows.front().name == QLatin1String(kProgramTitle) &&
               windows.front().rect.size() == kMainWindowSize && Shows(windows.front());
    }

    // What the program shows, for failure messages.
    std::string Describe() const {
        std::string text = "the program's windows:";
        for (const SwayView& view : Windows()) {
            text += " \"" + view.name.toStdString() + "\" at " + std::to_string(view.rect.x()) +
                    "," + std::to_string(view.rect.y()) + " " + std::to_string(view.rect.width()) +
                    "x" + std::to_string(view.rect.height()) +
                    (view.fullscreen ? " full-screen" : "") + (view.focused ? " focused" : "") +
                    (Shows(view) ? "" : " see-through") + ";";
        }
        if (text.back() == ':') {
            text += " none; all windows:";
            for (const SwayView& view : m_session.Views()) {
                text +=
                    " \"" + view.name.toStdString() + "\" of pid " + std::to_string(view.pid) + ";";
            }
        }
        return text + (Running() ? "" : " (the program has ended)");
    }

    // Waits out the splash for the main window; its place on the output.
    std::optional<QRect> WaitForMainWindow(int timeoutMs = 25000) const {
        std::optional<QRect> place;
        WaitUntil(
            [&] {
                if (const std::optional<SwayView> main = MainWindow()) {
                    place = main->rect;
                }
                return place.has_value() || !Running();
            },
            timeoutMs);
        return place;
    }

    QPoint CaptureButton() const { return Origin() + kCaptureButtonCentre; }
    QRect Container() const { return kContainerDrawingArea.translated(Origin()); }
    QPoint FinalColour() const { return Origin() + kFinalColourCentre; }

    // Moves the main window to `place` as the user would drag it; true when it went there.
    bool MoveMainWindowTo(QPoint place) const {
        return m_session.Swaymsg(QStringLiteral("[pid=%1 title=\"^%2$\"] move absolute position "
                                                "%3 %4")
                                     .arg(Pid())
                                     .arg(QLatin1String(kProgramTitle))
                                     .arg(place.x())
                                     .arg(place.y())) &&
               WaitUntil(
                   [&] {
                       const std::optional<SwayView> main = MainWindow();
                       return main && main->rect.topLeft() == place;
                   },
                   3000);
    }

private:
    static int& Counter() {
        static int counter = 0;
        return counter;
    }

    QPoint Origin() const {
        const std::optional<SwayView> main = MainWindow();
        return main ? main->rect.topLeft() : QPoint();
    }

    const SwaySession& m_session;
    QString m_logName;
    std::unique_ptr<QProcess> m_process;
};

// One sway session per test suite, shared by its cases, and a fresh program for each case; a
// session that cannot start fails every case.
template <SessionPortal portal, bool accessibility = false>
class ProgramInSessionTest : public ::testing::TestWithParam<ProgramSetup> {
protected:
    static void SetUpTestSuite() {
        s_session = std::make_unique<SwaySession>(SwaySessionOptions{true, portal, accessibility});
    }
    static void TearDownTestSuite() { s_session.reset(); }

    void SetUp() override {
        ASSERT_TRUE(s_session->Running()) << s_session->Problem().toStdString();
        m_program = std::make_unique<ProgramInSession>(*s_session, GetParam());
        ASSERT_TRUE(m_program->WaitForMainWindow().has_value())
            << "the main window never showed; " << m_program->Describe() << "\n"
            << m_program->Log().toStdString();
    }

    void TearDown() override {
        if (s_session->Running()) {
            s_session->ReleaseButton(); // a failed case may leave the button down
        }
        m_program.reset();
    }

    // Press and release on cmdScreen without moving.
    void ClickCaptureButton() {
        ASSERT_TRUE(s_session->MovePointer(m_program->CaptureButton()));
        ASSERT_TRUE(s_session->PressButton());
        QThread::msleep(60);
        ASSERT_TRUE(s_session->ReleaseButton());
    }

    static inline std::unique_ptr<SwaySession> s_session;
    std::unique_ptr<ProgramInSession> m_program;
};

} // namespace korvell::test
