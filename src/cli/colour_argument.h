#pragma once

#include "colour/colour.h"

#include <optional>
#include <string>
#include <string_view>

namespace korvell::cli {

// R,G,B (0-255 each, blanks around a number allowed), #RRGGBB (either case) or a packed value
// 0-16777215 written in decimal; nullopt for anything else.
std::optional<RgbTriple> ParseColour(std::string_view text);

// Why a text that ParseColour refused is not a colour, as one line naming the text.
std::string NotAColourMessage(std::string_view text);

// The text with control characters and other unprintable bytes shown as \xNN, so that an
// argument quoted in a message keeps the message on one line.
std::string Printable(std::string_view text);

// Printable(text) between single quotes.
std::string Quoted(std::string_view text);

// A whole number made of decimal digits only, no more than `limit`; nullopt otherwise.
std::optional<long> WholeNumber(std::string_view text, long limit);

} // namespace korvell::cli
