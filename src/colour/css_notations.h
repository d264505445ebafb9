#pragma once

#include "colour/colour.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace korvell {

// The notations of CSS Color 4 a colour's code can be written in besides the thirteen of the
// main window, in the order they are listed.
enum class CssNotation { Hex, Rgb, Hsl, Hwb, Lab, Lch, Oklab, Oklch };
inline constexpr int CssNotationCount = 8;

// Every CSS notation in list order.
inline constexpr std::array<CssNotation, CssNotationCount> kCssNotations{
    CssNotation::Hex, CssNotation::Rgb, CssNotation::Hsl,   CssNotation::Hwb,
    CssNotation::Lab, CssNotation::Lch, CssNotation::Oklab, CssNotation::Oklch};

// The notation's name: "hex", "rgb", "hsl", "hwb", "lab", "lch", "oklab", "oklch".
std::string_view CssNotationName(CssNotation notation);

// What the notation is, for lists: "CSS hex", "CSS rgb()", … "CSS oklch()".
std::string_view CssNotationCaption(CssNotation notation);

// How many digits after the decimal point each of a notation's three numbers is written with:
// the fewest with which every 8-bit sRGB colour, read back, lands within 0.49 of a step of its
// own channels, so any reader rounding to 8 bits gets it back.
using CssDecimals = std::array<int, 3>;
CssDecimals CssNotationDecimals(CssNotation notation);

// The colour (channels 0-255) in the notation, in the modern space-separated syntax: hex as
// "#rrggbb" in lower case, rgb with whole numbers, the percentages of hsl and hwb and the
// lightness of oklab and oklch in percent, trailing zeros dropped, hue 0 for a grey.
std::string CssCode(CssNotation notation, const RgbTriple& colour);

// The same with the digits after the decimal point given.
std::string CssCode(CssNotation notation, const RgbTriple& colour, const CssDecimals& decimals);

} // namespace korvell
