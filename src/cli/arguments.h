#pragma once

#include "cli/pallet_export.h"
#include "colour/code_notation.h"
#include "colour/colour.h"

#include <string>
#include <variant>
#include <vector>

namespace korvell::cli {

// What the command line asks for.
struct Request {
    enum class Mode {
        Help,      // -h, --help
        Version,   // --version
        Code,      // one notation of a colour
        All,       // every notation of a colour
        Palette,   // the entries of a palette file
        Export,    // a palette file in another program's format
        ImportGpl, // a GIMP palette written as a palette file
        Contrast,  // the contrast of two colours
    };
    Mode mode = Mode::Code;
    CodeNotation format = 0; // Mode::Code
    RgbTriple colour;
    RgbTriple secondColour; // Mode::Contrast
    // Lines for standard error about the colours given (one brought into sRGB).
    std::vector<std::string> notes;
    std::string palettePath;
    ExportFormat exportFormat = ExportFormat::Gpl;
    std::string gplPath;    // Mode::ImportGpl: the file read
    std::string outputPath; // Mode::ImportGpl: the palette file written
};

// A line for standard error saying what is wrong with the command line.
struct UsageError {
    std::string message;
};

// Reads the arguments after the program name.
std::variant<Request, UsageError> ParseArguments(const std::vector<std::string>& arguments);

} // namespace korvell::cli
