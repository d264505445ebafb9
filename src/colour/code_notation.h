#pragma once

#include "colour/colour.h"
#include "colour/css_notations.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace korvell {

// A notation a picked or given colour's code is written in: one of the main window's thirteen,
// by its index 0-12, or a CSS notation.
using CodeNotation = std::variant<int, CssNotation>;

// How a command line names a notation: a number 0-12 (digits only) for one of the thirteen, or
// the name of a CSS notation ("hex", "rgb", "hsl", "hwb", "lab", "lch", "oklab", "oklch") in any
// letter case. nullopt for anything else.
std::optional<CodeNotation> CodeNotationNamed(std::string_view text);

// What CodeNotationNamed takes, for a message: "0-12, hex, rgb, …, oklab or oklch".
std::string CodeNotationChoices();

// The code of the colour (channels 0-255) in the notation; the thirteen as the main window
// shows them after a refresh. Empty for an index outside 0-12.
std::string ColourCode(const CodeNotation& notation, const RgbTriple& colour);

} // namespace korvell
