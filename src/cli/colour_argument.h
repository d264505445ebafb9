#pragma once

#include "colour/colour.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace korvell::cli {

// A colour given on the command line.
struct ColourArgument {
    RgbTriple colour;
    // A CSS colour outside sRGB, brought inside by reducing its chroma.
    bool gamutMapped = false;
};

// R,G,B (0-255 each, blanks around a number allowed), a packed value 0-16777215 written in
// decimal, or any CSS colour (a text that starts with "#" or a letter: #rrggbb, a name, rgb(),
// oklch()…); otherwise one line naming the text and saying why it is not a colour.
std::variant<ColourArgument, std::string> ReadColourArgument(std::string_view text);

// The note for standard error about a colour argument that was brought into sRGB.
std::string GamutMappedNote(std::string_view text, const RgbTriple& shown);

// The text with control characters and other unprintable bytes shown as \xNN, so that an
// argument quoted in a message keeps the message on one line.
std::string Printable(std::string_view text);

// Printable(text) between single quotes.
std::string Quoted(std::string_view text);

// A whole number made of decimal digits only, no more than `limit`; nullopt otherwise.
std::optional<long> WholeNumber(std::string_view text, long limit);

} // namespace korvell::cli
