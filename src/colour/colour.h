#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace korvell {

// Packed colour value 0x00BBGGRR. A value with bit 31 set references a desktop system colour
// whose index is in the low 24 bits.
using PackedColor = std::int32_t;

// Channel value 0-255 (16-bit as the rest of the arithmetic).
using Channel = std::int16_t;

struct RgbTriple {
    std::int16_t red = 0;
    std::int16_t green = 0;
    std::int16_t blue = 0;
    friend bool operator==(const RgbTriple&, const RgbTriple&) = default;
};

// hue 0-239, saturation and luminance 0-240.
struct HslTriple {
    std::int16_t hue = 0;
    std::int16_t saturation = 0;
    std::int16_t luminance = 0;
    friend bool operator==(const HslTriple&, const HslTriple&) = default;
};

struct CmykQuad {
    std::int16_t cyan = 0;
    std::int16_t magenta = 0;
    std::int16_t yellow = 0;
    std::int16_t black = 0;
    friend bool operator==(const CmykQuad&, const CmykQuad&) = default;
};

// The desktop's current value of a system colour by index; an index the desktop does not
// have yields 0 (black).
using SystemColourLookup = std::function<PackedColor(std::uint32_t index)>;

// red + 256 * green + 65536 * blue.
constexpr PackedColor ComposeColor(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}

// The pick register every colour pick passes through: store PickedColor, call SplitColor,
// read the three channels.
class PickRegister {
public:
    PackedColor PickedColor = 0;
    Channel PickedRed = 0;
    Channel PickedGreen = 0;
    Channel PickedBlue = 0;

    // Resolves a system colour reference (negative PickedColor) through the lookup, then
    // splits the three low bytes into the channels.
    void SplitColor(const SystemColourLookup& systemColour);
};

// Every channel replaced by 255 minus it; v in 0-16777215.
PackedColor InvertColor(PackedColor v);

// The web-safe level (0, 51, 102, 153, 204, 255) a channel value falls to.
std::int16_t WebSafeLevel(double x);

HslTriple RGBtoHSL(int red, int green, int blue);
CmykQuad RGBtoCMYK(int red, int green, int blue);

// The CMYK fields read back as percentages (nullopt: the field's text was not a number).
// Each component is the nearest integer of percentage * 2.55 (0 on overflow); each channel is
// 255 - component - black, negative results by magnitude, 0 when a difference overflows 16 bits.
RgbTriple CmykPercentagesToRgb(std::optional<double> cyan, std::optional<double> magenta,
                               std::optional<double> yellow, std::optional<double> black);

} // namespace korvell
