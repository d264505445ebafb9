#pragma once

#include "colour/code_notation.h"

#include <QString>

#include <string>

namespace korvell {

// Exit statuses of the program, the window's and the pick's.
inline constexpr int kStatusPicked = 0;    // a colour picked, printed and copied as asked
inline constexpr int kStatusCancelled = 1; // the pick was cancelled
inline constexpr int kStatusCannot = 2;    // a wrong command line, no display, no readable screen
inline constexpr int kStatusNotCopied = 3; // picked and printed, but not left on the clipboard

// What the command line asks for. Its options are declared once and read once, before Qt
// starts: --help, --version and a wrong option need no display. Qt's own options (-platform,
// -display…) are accepted and left in place for Qt, which takes them out when it starts.
struct CommandLine {
    enum class Request {
        Window,  // the main window
        Pick,    // --pick: a pick from anywhere, no window of the program's own
        Help,    // `text` is the help to print
        Version, // `text` is the version line to print
        Wrong,   // `text` says what is wrong, for standard error
    };
    Request request = Request::Window;
    std::string text;
    // Where the screen is read: --screen-source, else the environment's choice (may be empty).
    QString screenSource;
    // With --pick: the notation of the code (--format), and whether it is copied (no --no-copy).
    CodeNotation notation = 3; // #RRGGBB
    bool copy = true;
    // Qt's -platform and -display, where given (Qt reads them again when it starts).
    QString qtPlatform;
    QString qtDisplay;
};

CommandLine ReadCommandLine(int argc, char** argv);

} // namespace korvell
