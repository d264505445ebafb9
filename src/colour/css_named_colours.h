#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace korvell {

// A colour keyword of CSS and its sRGB value as 0xRRGGBB.
struct CssNamedColour {
    std::string_view name;
    std::uint32_t rgb;
};

// The named colours of CSS, in alphabetical order, names in lower case.
std::span<const CssNamedColour> CssNamedColours();

// The 0xRRGGBB value of a named colour; the name is matched without regard to letter case.
std::optional<std::uint32_t> CssNamedColourValue(std::string_view name);

} // namespace korvell
