#pragma once

#include "colour/colour.h"
#include "colour/css_spaces.h"

#include <string>
#include <string_view>
#include <variant>

namespace korvell {

// An opaque CSS colour brought to 8-bit sRGB.
struct CssColourReading {
    RgbTriple colour;
    // Its sRGB channels (0-1) before they were rounded to 8 bits.
    Coordinates srgb{};
    // The colour lay outside sRGB and was brought inside by reducing its chroma.
    bool gamutMapped = false;
};

struct CssColourError {
    // The text is a colour, but not an opaque one (its alpha is not 1).
    bool translucent = false;
    // What is wrong, to follow the text it was read from in a message.
    std::string reason;
};

// Reads a CSS colour: a named colour, #rgb or #rrggbb (with an alpha digit pair of f or ff),
// rgb(), rgba(), hsl(), hsla() in the modern or the legacy comma syntax, hwb(), lab(), lch(),
// oklab() or oklch(); names, functions and units in any letter case, blanks allowed around the
// text and between the numbers. Numbers of the sRGB notations are clamped into their ranges, as
// are the lightness and chroma of the Lab notations; a colour still outside sRGB is
// gamut-mapped as CSS Color 4 maps it for display. An alpha other than 1 is refused.
std::variant<CssColourReading, CssColourError> ReadCssColour(std::string_view text);

} // namespace korvell
