#include "colour/colour.h"

#include "colour/numbers.h"

#include <algorithm>
#include <cmath>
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

HslTriple RGBtoHSL(int red, int green, int blue) {
    // The conversion keeps its intermediate values in single precision at fixed points; the
    // rounding there decides borderline results ((51, 102, 153) has saturation 120, not the 119
    // that double precision throughout would give). Each marked step below is such a store.
    red = ClampChannel(red);
    green = ClampChannel(green);
    blue = ClampChannel(blue);

    // Store: each channel divided by 255 in double, kept as float.
    const float rf = static_cast<float>(red / 255.0);
    const float gf = static_cast<float>(green / 255.0);
    const float bf = static_cast<float>(blue / 255.0);

    float max = rf;
    float min = rf;
    max = std::max(max, gf);
    min = std::min(min, gf);
    max = std::max(max, bf);
    min = std::min(min, bf);

    // Store: the luminance (max + min) / 2, formed in double, kept as float.
    const float l = static_cast<float>((static_cast<double>(max) + min) / 2.0);

    float s = 0.0f;
    float h = 0.0f;
    if (max != min) {
        const double dmax = max;
        const double dmin = min;
        const double d = dmax - dmin;
        // Store: the saturation, formed in double from the float values, kept as float. A
        // luminance of exactly one half takes the second form.
        if (l < 0.5f) {
            s = static_cast<float>(d / (dmax + dmin));
        } else {
            s = static_cast<float>(d / (2.0 - dmax - dmin));
        }
        // Store: the hue in sixths (-1 to 5), formed in double, kept as float.
        if (max == rf) {
            h = static_cast<float>((static_cast<double>(gf) - bf) / d);
        } else if (max == gf) {
            h = static_cast<float>(2.0 + (static_cast<double>(bf) - rf) / d);
        } else {
            h = static_cast<float>(4.0 + (static_cast<double>(rf) - gf) / d);
        }
    }

    // The products below are exact in double; hue is truncated toward zero by the integer
    // division and magenta-side hues (negative) wrap to 201-239.
    int hue = static_cast<int>(RoundHalfEven(static_cast<double>(h) * 239.0)) / 6;
    if (hue < 0) {
        hue += 240;
    }
    HslTriple result;
    result.hue = static_cast<std::int16_t>(hue);
    result.saturation = static_cast<std::int16_t>(std::floor(static_cast<double>(s) * 240.0));
    result.luminance = static_cast<std::int16_t>(std::floor(static_cast<double>(l) * 240.0));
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
