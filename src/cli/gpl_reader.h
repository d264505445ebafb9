#pragma once

#include "colour/colour.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korvell::cli {

// The colours of a GIMP palette, in file order.
struct GplColours {
    std::vector<RgbTriple> colours; // the first `keep` of them
    long total = 0;                 // how many the file holds
};

// A line that is not GIMP palette syntax; lines count from 1.
struct GplError {
    long line = 0;
    std::string message;
};

// Reads the text of a GIMP palette: the line "GIMP Palette", then "Name:" and "Columns:"
// lines, comments (#) and blank lines, and colour lines "R G B [name]" with whole numbers
// 0-255 separated by blanks or tabs. Line ends may be LF or CR LF. Every line is checked,
// also after the first `keep` colours.
std::variant<GplColours, GplError> ReadGpl(std::string_view text, std::size_t keep);

} // namespace korvell::cli
