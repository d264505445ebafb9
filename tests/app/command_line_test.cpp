// The program's command line where no display can be reached, as in a terminal over SSH or in a
// packaging script: the help, the version and usage errors need none, and the window and the
// pick say in one line that there is none, with no abort.

#include "run_program.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace korvell::test {
namespace {

// `waylandGone`: WAYLAND_DISPLAY names a compositor that is not there (a session that ended).
ProgramRun RunWithoutDisplay(const std::vector<std::string>& arguments, bool waylandGone = false) {
    // QT_QPA_PLATFORM empty: Qt's own choice of platform, as a user's shell has it.
    EnvironmentChange environment{{"DISPLAY", "WAYLAND_DISPLAY"}, {"QT_QPA_PLATFORM="}};
    if (waylandGone) {
        environment.unset = {"DISPLAY"};
        environment.set.push_back("WAYLAND_DISPLAY=korvell-no-such-compositor");
        environment.set.push_back("XDG_RUNTIME_DIR=" + ::testing::TempDir());
    }
    return RunProgram(std::string(kProgramDir) + "/korvell-color-picker", arguments, {},
                      environment);
}

std::string Joined(const std::vector<std::string>& arguments) {
    std::string joined;
    for (const std::string& argument : arguments) {
        joined += (joined.empty() ? "" : " ") + argument;
    }
    return joined;
}

long Lines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

TEST(CommandLine, HelpAndVersionNeedNoDisplay) {
    const std::vector<std::vector<std::string>> asks = {
        {"--help"}, {"-h"}, {"--help-all"}, {"--pick", "--help"}};
    for (const auto& arguments : asks) {
        SCOPED_TRACE(Joined(arguments));
        const ProgramRun run = RunWithoutDisplay(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // The usage names the program, and the help lists the pick's options and its statuses.
        for (const char* part : {"Usage: korvell-color-picker", "--pick", "--format", "--no-copy",
                                 "--screen-source", "Exit status"}) {
            EXPECT_NE(run.out.find(part), std::string::npos) << part << " in\n" << run.out;
        }
    }
    for (const char* version : {"--version", "-v"}) {
        const ProgramRun run = RunWithoutDisplay({version, "--pick"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.rfind("korvell-color-picker 2.", 0), 0u) << run.out;
        EXPECT_EQ(Lines(run.out), 1);
    }
}

// Each wrong command line is a usage error before anything starts: status 2, nothing on standard
// output, and standard error names what is wrong.
TEST(CommandLine, AWrongCommandLineNamesWhatIsWrong) {
    const struct {
        std::vector<std::string> arguments;
        std::string named;
    } cases[] = {
        {{"--bogus"}, "bogus"},
        {{"--pick", "--colour"}, "colour"},
        {{"--pick", "--format"}, "format"},
        {{"--pick", "--format", "13"}, "--format"},
        {{"--pick", "--format", "x"}, "--format"},
        {{"--format", "3"}, "--pick"},
        {{"--no-copy"}, "--pick"},
        {{"picture.png"}, "picture.png"},
        {{"--pick", "picture.png"}, "picture.png"},
        {{"--pick", "-platform"}, "platform"},
    };
    for (const auto& wrong : cases) {
        SCOPED_TRACE(Joined(wrong.arguments));
        const ProgramRun run = RunWithoutDisplay(wrong.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(wrong.named), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("display"), std::string::npos)
            << "a usage error is found before any display is looked for: " << run.err;
    }
}

// The window and the pick, with Qt's own options or without, say in one line that no display
// can be opened and end with status 2: no abort, none of Qt's lines about its plugins.
TEST(CommandLine, WithNoDisplayTheWindowAndThePickSaySoInOneLine) {
    const struct {
        std::vector<std::string> arguments;
        std::string said;
        bool waylandGone = false;
    } cases[] = {
        {{}, "DISPLAY"},
        {{"--pick"}, "DISPLAY"},
        {{"--pick", "--no-copy", "--format", "0"}, "DISPLAY"},
        {{"--pick", "-platform", "xcb"}, "DISPLAY"},
        {{"-platform", "xcb", "--screen-source", "x11"}, "DISPLAY"},
        // Qt's own option reaches Qt, which names the display it could not open.
        {{"--pick", "-display", ":97"}, ":97"},
        {{"-display", ":97"}, ":97"},
        // Off X the pick runs in a process of its own, which tells the command its one line.
        {{"--pick"}, "wl_display", true},
        {{"--pick", "-platform", "wayland"}, "wl_display", true},
        {{}, "wl_display", true},
    };
    for (const auto& noDisplay : cases) {
        SCOPED_TRACE(Joined(noDisplay.arguments) + (noDisplay.waylandGone ? " (Wayland)" : ""));
        const ProgramRun run = RunWithoutDisplay(noDisplay.arguments, noDisplay.waylandGone);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Lines(run.err), 1) << run.err;
        EXPECT_EQ(run.err.rfind("korvell-color-picker: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("display"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(noDisplay.said), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace korvell::test
