#pragma once

#include "colour/colour.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace korvell {

// One named colour of a shade chart.
struct ShadeSwatch {
    std::string_view name; // UTF-8, as shown above the swatch
    PackedColor value = 0; // 0x00BBGGRR
};

// What shows behind a shade window's chart (only its rightmost pixel column).
enum class ShadeBackground { White, ButtonFace };

// One colour family of the Colorpedia: its shade window, its link on the Colorpedia page and
// its chart.
struct ShadeFamily {
    // The shade window's name ("red", "Voliet", ...), spelt and capitalised as the layout has it:
    // "Voliet" is the violet family, misspelt in its name, caption and link but not its heading.
    std::string_view window;
    std::string_view caption;  // the shade window's caption
    std::string_view linkName; // the link label on the Colorpedia page
    std::string_view linkText;
    int linkX = 0; // the link's top-left corner on the Colorpedia page, pixels
    int linkY = 0;
    // The link's text colour: a packed colour, or a system colour reference (bit 31 set, the
    // index in the low bits).
    PackedColor linkColour = 0;
    int clientHeight = 0; // the shade window's client height; its width is kShadeClientWidth
    int chartWidth = 0;
    int chartHeight = 0;
    ShadeBackground background = ShadeBackground::White;
    int swatchesPerRow = 5;
    std::string_view heading; // the chart's heading
    PackedColor headingColour = 0;
    std::span<const ShadeSwatch> swatches; // row by row, left to right
    std::string_view information;          // the paragraph under "Color Information:"
};

inline constexpr int kShadeClientWidth = 542;

// A packed reference to a desktop system colour.
constexpr PackedColor SystemColourReference(std::uint32_t index) {
    return static_cast<PackedColor>(0x80000000u | (index & 0x00FFFFFFu));
}
constexpr bool IsSystemColourReference(PackedColor value) {
    return value < 0;
}
constexpr std::uint32_t SystemColourIndex(PackedColor value) {
    return static_cast<std::uint32_t>(value) & 0x00FFFFFFu;
}

// The eleven families: red, Orange, Yellow, green, Cyan, blue, Voliet, Pink, Brown, Grey, White.
std::span<const ShadeFamily> ShadeFamilies();

// The family whose shade window has this name, or null.
const ShadeFamily* FindShadeFamily(std::string_view window);

} // namespace korvell
