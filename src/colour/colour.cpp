#include "colour/colour.h"

#include "colour/numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace korvell {

namespace {

int ClampChannel(int value) {
    return std::clamp(value, 0, 255);
}

// 16-bit signed arithmetic: a result outside -32768..32767 is an overflow.
bool FitsInt16(int value) {
    return value >= -32768 && value <= 32767;
}

} // namespace

void PickRegister::SplitColor(const SystemColourLookup& systemColour) {
    if (PickedColor < 0) {
        // A system colour reference: the low 24 bits index the desktop's system colours. -1 (a
        // point outside a picture surface) asks for an index no desktop has and comes back black.
        const auto index = static_cast<std::uint32_t>(PickedColor) & 0xFFFFFFu;
        PickedColor = systemColour ? systemColour(index) : 0;
    }
    // Only the three low bytes count; bits 24-31 are ignored.
    PickedRed = static_cast<Channel>(PickedColor & 0xFF);
    PickedGreen = static_cast<Channel>((PickedColor >> 8) & 0xFF);
    PickedBlue = static_cast<Channel>((PickedColor >> 16) & 0xFF);
}

PackedColor InvertColor(PackedColor v) {
    // Callers pass plain colours; anything above bit 23 is dropped so the result stays one.
    v &= 0xFFFFFF;
    int blue = 0;
    int green = 0;
    if (v > 65535) {
        blue = v / 65536;
        v -= 65536 * blue;
    }
    if (v > 255) {
        green = v / 256;
        v -= 256 * green;
    }
    const int red = v;
    return ComposeColor(255 - red, 255 - green, 255 - blue);
}

std::int16_t WebSafeLevel(double x) {
    if (x == 0 || x == 51 || x == 102 || x == 153 || x == 204 || x == 255) {
        return static_cast<std::int16_t>(x);
    }
    if (std::isnan(x) || x <= 26) {
        return 0;
    }
    if (x <= 76) {
        return 51;
    }
    if (x <= 127) {
        return 102;
    }
    if (x <= 178) {
        return 153;
    }
    if (x <= 229) {
        return 204;
    }
    return 255;
}

namespace {

// Each channel divided by 255 in double and kept in single precision, for every channel value.
constexpr std::array<float, 256> MakeChannelFractions() {
    std::array<float, 256> fractions{};
    for (int i = 0; i < 256; ++i) {
        fractions[static_cast<std::size_t>(i)] = static_cast<float>(i / 255.0);
    }
    return fractions;
}
constexpr std::array<float, 256> kChannelFractions = MakeChannelFractions();

// Nearest integer, halves to even, for the small products below (|value| well inside int).
// Bit arithmetic on the comparisons instead of jumps: which way a hue rounds is as good as random.
int RoundSmallHalfEven(double value) {
    const int truncated = static_cast<int>(value);
    const double rest = value - truncated; // exact for values of this size
    const int odd = truncated & 1;
    const int up = static_cast<int>(rest > 0.5) | (static_cast<int>(rest == 0.5) & odd);
    const int down = static_cast<int>(rest < -0.5) | (static_cast<int>(rest == -0.5) & odd);
    return truncated + up - down;
}

} // namespace

HslTriple RGBtoHSL(int red, int green, int blue) {
    // The conversion keeps its intermediate values in single precision at fixed points; the
    // rounding there decides borderline results ((51, 102, 153) has saturation 120, not the 119
    // that double precision throughout would give). Each step marked "store" is such a point;
    // everything between them is double precision.

    // Store: each channel divided by 255 (from the table).
    const float rf = kChannelFractions[static_cast<std::size_t>(ClampChannel(red))];
    const float gf = kChannelFractions[static_cast<std::size_t>(ClampChannel(green))];
    const float bf = kChannelFractions[static_cast<std::size_t>(ClampChannel(blue))];

    float max = rf;
    float min = rf;
    max = std::max(max, gf);
    min = std::min(min, gf);
    max = std::max(max, bf);
    min = std::min(min, bf);

    // Store: the luminance (max + min) / 2.
    const float l = static_cast<float>((static_cast<double>(max) + min) / 2.0);

    // Written with table selects instead of jumps, so that a walk over many colours does not
    // stall on mispredicted branches; each select picks the expression the plain "if" form
    // would evaluate (and 0 + x is exactly x).
    const bool grey = max == min;
    const double dmax = max;
    const double dmin = min;
    const double d = grey ? 1.0 : dmax - dmin; // a grey divides nothing: H = S = 0

    // Store: the saturation. A luminance of exactly one half takes the second form.
    const double sDenominators[2] = {dmax + dmin, 2.0 - dmax - dmin};
    const double sDenominator = sDenominators[static_cast<int>(!(l < 0.5f))];
    const float s = grey ? 0.0f : static_cast<float>((dmax - dmin) / sDenominator);

    // Store: the hue in sixths (-1 to 5); the largest channel is tested red, green, blue in
    // that order.
    const double hNumerators[3] = {static_cast<double>(gf) - bf, static_cast<double>(bf) - rf,
                                   static_cast<double>(rf) - gf};
    const double hOffsets[3] = {0.0, 2.0, 4.0};
    const int largest = static_cast<int>(max != rf) * (1 + static_cast<int>(max != gf));
    const float h = grey ? 0.0f : static_cast<float>(hOffsets[largest] + hNumerators[largest] / d);

    // The products are formed from the single-precision values and are exact in double. The hue
    // is truncated toward zero by the integer division, and magenta-side hues (negative) wrap to
    // 201-239. Saturation and luminance are not negative, so truncation is their floor.
    int hue = RoundSmallHalfEven(static_cast<double>(h) * 239.0) / 6;
    if (hue < 0) {
        hue += 240;
    }
    HslTriple result;
    result.hue = static_cast<std::int16_t>(hue);
    result.saturation = static_cast<std::int16_t>(static_cast<double>(s) * 240.0);
    result.luminance = static_cast<std::int16_t>(static_cast<double>(l) * 240.0);
    return result;
}

CmykQuad RGBtoCMYK(int red, int green, int blue) {
    int c = 255 - ClampChannel(red);
    int m = 255 - ClampChannel(green);
    int y = 255 - ClampChannel(blue);
    int k = std::min(c, m);
    if (y < k) {
        k = y;
    }
    if (k > 0) {
        c -= k;
        m -= k;
        y -= k;
    }
    return CmykQuad{static_cast<std::int16_t>(c), static_cast<std::int16_t>(m),
                    static_cast<std::int16_t>(y), static_cast<std::int16_t>(k)};
}

namespace {

// A percentage read from a CMYK field on the 0-255 scale; an unreadable text or a product that
// overflows 16 bits counts as 0.
int CmykComponent(std::optional<double> percentage) {
    if (!percentage) {
        return 0;
    }
    return NearestInt16(*percentage * 2.55).value_or(0);
}

// 255 - component - black in 16-bit arithmetic, a negative result by its magnitude; any step
// that overflows 16 bits leaves the channel at 0.
std::int16_t CmykChannel(int component, int black) {
    int value = 255 - component;
    if (!FitsInt16(value)) {
        return 0;
    }
    value -= black;
    if (!FitsInt16(value)) {
        return 0;
    }
    value = std::abs(value);
    if (!FitsInt16(value)) {
        return 0; // the magnitude of -32768 does not fit either
    }
    return static_cast<std::int16_t>(value);
}

} // namespace

RgbTriple CmykPercentagesToRgb(std::optional<double> cyan, std::optional<double> magenta,
                               std::optional<double> yellow, std::optional<double> black) {
    const int c = CmykComponent(cyan);
    const int m = CmykComponent(magenta);
    const int y = CmykComponent(yellow);
    const int k = CmykComponent(black);
    return RgbTriple{CmykChannel(c, k), CmykChannel(m, k), CmykChannel(y, k)};
}

} // namespace korvell
