#pragma once

#include "colour/colour.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace korvell {

// Number of code notations; an index is the notation's position in the notation list.
inline constexpr int NotationCount = 13;

// What the notations are built from: the main window's field texts as they stand and the
// final colour value.
struct NotationSources {
    std::array<std::string, 3> rgb;  // txtrgb(0..2)
    std::array<std::string, 3> hsl;  // Text1..Text3
    std::array<std::string, 3> hex;  // txtHex(0), txtHex(3), txtHex(4)
    std::array<std::string, 4> cmyk; // txt_C, txt_M, txt_Y, txt_K
    PackedColor finalColour = 0;     // PicView's background
};

// The list text of notation index 0-12 (index 10 ends in a blank); empty outside.
std::string_view NotationListText(int index);

// The code value of notation index for the given sources; nullopt outside 0-12.
std::optional<std::string> BuildNotation(int index, const NotationSources& sources);

// The sources exactly as the main window's refresh leaves them for a colour.
NotationSources SourcesForColour(int red, int green, int blue);

std::string HtmlCode(PackedColor value);
std::string HexCode(PackedColor value, int kind); // kind 1-5; empty for other kinds
std::string ReverseText(std::string_view text);

} // namespace korvell
