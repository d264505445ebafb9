#pragma once

// What the GNOME desktop tests share: one GNOME Shell session for a whole suite (programs allowed
// to take screenshots unless a case says otherwise), the real program run in it natively on
// Wayland as its user runs it, the shell's windows and state for failure messages, and a clean
// screen between cases.

#include "../session/waits.h"
#include "gnome_program.h"
#include "gnome_session.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace korvell::test {

class GnomeDesktopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_session = std::make_unique<GnomeSession>(); }
    static void TearDownTestSuite() { s_session.reset(); }

    void SetUp() override {
        ASSERT_TRUE(s_session->Running()) << s_session->Problem().toStdString();
        ASSERT_TRUE(s_session->SetScreenshotPermission(true));
    }

    void TearDown() override {
        s_session->ReleaseButton(); // a failed case may leave the button down
        s_session->Mark({}, 0);
        if (HasFailure()) {
            const QString shot =
                s_session->Folder() + QStringLiteral("/logs/failure-%1.png").arg(++s_failures);
            s_session->Screenshot().save(shot);
            std::cerr << "after the failure: " << Describe()
                      << "; the screen: " << shot.toStdString() << '\n';
        }
        // No program outlives its case: one left up would cover the next.
        for (const pid_t pid : s_session->SessionProcessIds(QStringLiteral("korvell-color-p"))) {
            ::kill(pid, SIGKILL);
        }
        LeaveShellAlone();
    }

    // Whether the shell shows nothing of its own over the desktop: no overview, no menu, no
    // question.
    static bool ShellAlone() {
        const std::optional<GnomeSession::ShellState> state = s_session->State();
        return state && !state->overview && state->modal == 0;
    }
    // Closes what the shell opened (a case that failed half way may leave a question up, a stray
    // click the overview or a menu), as a user would: Escape.
    static void LeaveShellAlone() {
        for (int i = 0; i < 4 && !ShellAlone(); ++i) {
            s_session->Key(kKeyEscape);
            WaitUntil(ShellAlone, 1000);
        }
    }

    // The shell's windows and state, for failure messages.
    static std::string Describe() {
        std::string text = "windows:";
        for (const GnomeWindow& window : s_session->Windows()) {
            text += " \"" + window.title.toStdString() + "\" of pid " + std::to_string(window.pid) +
                    " at " + Where(window.frame.topLeft()) + " " +
                    std::to_string(window.frame.width()) + "x" +
                    std::to_string(window.frame.height()) +
                    (window.fullscreen ? " full-screen" : "") + (window.focused ? " focused" : "") +
                    ";";
        }
        const std::optional<GnomeSession::ShellState> state = s_session->State();
        return text + (state ? " overview " + std::to_string(state->overview) + ", modal " +
                                   std::to_string(state->modal)
                             : std::string(" the probe does not answer"));
    }

    static inline std::unique_ptr<GnomeSession> s_session;
    static inline int s_failures = 0;
};

} // namespace korvell::test
