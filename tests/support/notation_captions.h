#pragma once

// The thirteen notations as the code list shows them, in list order, as the user reads them in
// the window and in korvell-code's output.

#include <array>

namespace korvell::test {

// "Microsoft C++ " keeps its trailing blank.
inline constexpr std::array<const char*, 13> kNotationCaptions = {
    "RGB Format",
    "HSL Format",
    "HEX Format",
    "HTML Format",
    "CMYK Format",
    "Long Format",
    "Java Format",
    "Adobe PhotoShop",
    "Adobe Fireworks",
    "Borland Delphi",
    "Microsoft C++ ",
    "Microsoft Expression Web",
    "Microsoft Visual Basic",
};

} // namespace korvell::test
