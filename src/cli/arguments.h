#pragma once

#include "colour/colour.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korvell::cli {

// What the command line asks for.
struct Request {
    enum class Mode {
        Help,    // -h, --help
        Code,    // one notation of a colour
        All,     // every notation of a colour
        Palette, // the entries of a palette file
    };
    Mode mode = Mode::Code;
    int format = 0; // notation index for Mode::Code
    RgbTriple colour;
    std::string palettePath;
};

// A line for standard error saying what is wrong with the command line.
struct UsageError {
    std::string message;
};

// Reads the arguments after the program name.
std::variant<Request, UsageError> ParseArguments(const std::vector<std::string>& arguments);

// R,G,B (0-255 each, blanks around a number allowed), #RRGGBB (either case) or a packed value
// 0-16777215 written in decimal; nullopt for anything else.
std::optional<RgbTriple> ParseColour(std::string_view text);

// The text with control characters and other unprintable bytes shown as \xNN, so that an
// argument quoted in a message keeps the message on one line.
std::string Printable(std::string_view text);

} // namespace korvell::cli
