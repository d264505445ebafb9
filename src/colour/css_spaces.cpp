/*
 * Implements the CSS colour-space conversions declared in the header as chains of small steps.
 * Gamma-encoded sRGB goes to linear sRGB, then to D65 XYZ, then through Bradford adaptation to
 * D50, then to CIE Lab; OKLab is reached from linear sRGB directly. The XYZ and adaptation
 * matrices are built at compile time from chromaticities, and each backward matrix is the inverse
 * of its forward one. HSL and HWB share one hue routine, and no function keeps state.
 */
#include "colour/css_spaces.h"

#include "colour/oklab.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvell {

namespace {

// Uses the adjugate: ei, fg and dh are the first row's cofactors, det is their dot product with
// that row, and each result entry is a cofactor over det, placed transposed.
constexpr Matrix Inverse(const Matrix& m) {
    const double a = m[0][0], b = m[0][1], c = m[0][2];
    const double d = m[1][0], e = m[1][1], f = m[1][2];
    const double g = m[2][0], h = m[2][1], i = m[2][2];
    const double ei = e * i - f * h, fg = f * g - d * i, dh = d * h - e * g;
    const double det = a * ei + b * fg + c * dh;
    return Matrix{Coordinates{ei / det, (c * h - b * i) / det, (b * f - c * e) / det},
                  Coordinates{fg / det, (a * i - c * g) / det, (c * d - a * f) / det},
                  Coordinates{dh / det, (b * g - a * h) / det, (a * e - b * d) / det}};
}

// XYZ (with Y = 1) of a chromaticity x, y.
constexpr Coordinates WhiteXyz(double x, double y) {
    // For D65's (0.3127, 0.3290) this gives about (0.9505, 1, 1.0891).
    return {x / y, 1.0, (1.0 - x - y) / y};
}

constexpr Coordinates kD65 = WhiteXyz(0.3127, 0.3290);
constexpr Coordinates kD50 = WhiteXyz(0.3457, 0.3585);

// Linear sRGB to XYZ from the sRGB primaries' chromaticities, scaled so that white (1, 1, 1)
// lands on D65.
constexpr Matrix SrgbToXyzMatrix() {
    const Coordinates r = WhiteXyz(0.64, 0.33);
    const Coordinates g = WhiteXyz(0.30, 0.60);
    const Coordinates b = WhiteXyz(0.15, 0.06);
    const Matrix primaries{Coordinates{r[0], g[0], b[0]}, Coordinates{r[1], g[1], b[1]},
                           Coordinates{r[2], g[2], b[2]}};
    // Solves primaries × scale = D65, so scaling column j by scale[j] makes the columns sum to
    // kD65: white (1, 1, 1) maps onto D65.
    const Coordinates scale = Times(Inverse(primaries), kD65);
    Matrix m = primaries;
    for (auto& row : m) {
        for (int j = 0; j < 3; ++j) {
            row[j] *= scale[j];
        }
    }
    return m;
}

constexpr Matrix kBradford{Coordinates{0.8951, 0.2664, -0.1614},
                           Coordinates{-0.7502, 1.7135, 0.0367},
                           Coordinates{0.0389, -0.0685, 1.0296}};

// Scales each Bradford cone response by the ratio of the two whites and maps back, so the result
// carries from exactly onto to.
constexpr Matrix Adaptation(const Coordinates& from, const Coordinates& to) {
    const Coordinates coneFrom = Times(kBradford, from);
    const Coordinates coneTo = Times(kBradford, to);
    Matrix scale{};
    for (int i = 0; i < 3; ++i) {
        scale[i][i] = coneTo[i] / coneFrom[i];
    }
    return Times(Inverse(kBradford), Times(scale, kBradford));
}

constexpr Matrix kLinearSrgbToXyz = SrgbToXyzMatrix();
constexpr Matrix kXyzToLinearSrgb = Inverse(kLinearSrgbToXyz);
constexpr Matrix kD65ToD50 = Adaptation(kD65, kD50);
constexpr Matrix kD50ToD65 = Adaptation(kD50, kD65);

// CIE's constants for Lab, as exact ratios.
constexpr double kEpsilon = 216.0 / 24389.0;
// kKappa × kEpsilon is exactly 8, the L where the Lab curve leaves its straight segment for the
// cube; LabToXyzD50 tests L against that product.
constexpr double kKappa = 24389.0 / 27.0;

// Runs the sRGB curve on the magnitude and restores the sign, so the negative channels of colours
// outside sRGB never reach pow with a negative base.
double ChannelToLinear(double c) {
    const double magnitude = std::abs(c);
    const double linear =
        magnitude <= 0.04045 ? magnitude / 12.92 : std::pow((magnitude + 0.055) / 1.055, 2.4);
    return std::copysign(linear, c);
}

// Mirrors negatives the same way; 0.0031308 is 0.04045 / 12.92, so this curve switches branches at
// the point where ChannelToLinear does.
double ChannelToGamma(double c) {
    const double magnitude = std::abs(c);
    const double gamma =
        magnitude <= 0.0031308 ? magnitude * 12.92 : 1.055 * std::pow(magnitude, 1.0 / 2.4) - 0.055;
    return std::copysign(gamma, c);
}

// The hue of an sRGB colour and its largest and smallest channel.
struct HueParts {
    double hue = 0;
    double max = 0;
    double min = 0;
};

// The largest channel picks the 60-degree sextant, and the other two, over the spread d, place the
// hue in it: (1, 0, 0.5) gives (0 - 0.5) / 1 + 6 = 5.5, so hue 330. A grey keeps hue 0.
HueParts HueOf(const Coordinates& rgb) {
    const auto [r, g, b] = rgb;
    HueParts parts;
    parts.max = std::max({r, g, b});
    parts.min = std::min({r, g, b});
    const double d = parts.max - parts.min;
    if (d <= 0) {
        return parts;
    }
    double sextant = 0;
    if (parts.max == r) {
        sextant = (g - b) / d + (g < b ? 6 : 0);
    } else if (parts.max == g) {
        sextant = (b - r) / d + 2;
    } else {
        sextant = (r - g) / d + 4;
    }
    parts.hue = NormalisedHue(sextant * 60);
    return parts;
}

} // namespace

// NaN or infinity gives 0; fmod keeps the sign, so -30 becomes 330 and 725 becomes 5.
double NormalisedHue(double degrees) {
    if (!std::isfinite(degrees)) {
        return 0;
    }
    double hue = std::fmod(degrees, 360.0);
    if (hue < 0) {
        hue += 360;
    }
    return hue >= 360 ? 0 : hue; // -1e-20 + 360 rounds to 360
}

Coordinates SrgbToLinear(const Coordinates& rgb) {
    return {ChannelToLinear(rgb[0]), ChannelToLinear(rgb[1]), ChannelToLinear(rgb[2])};
}

Coordinates LinearToSrgb(const Coordinates& linear) {
    return {ChannelToGamma(linear[0]), ChannelToGamma(linear[1]), ChannelToGamma(linear[2])};
}

Coordinates LinearSrgbToXyzD65(const Coordinates& linear) {
    return Times(kLinearSrgbToXyz, linear);
}

Coordinates XyzD65ToLinearSrgb(const Coordinates& xyz) {
    return Times(kXyzToLinearSrgb, xyz);
}

Coordinates XyzD65ToD50(const Coordinates& xyz) {
    return Times(kD65ToD50, xyz);
}

Coordinates XyzD50ToD65(const Coordinates& xyz) {
    return Times(kD50ToD65, xyz);
}

// The white itself gives v of 1 in every channel, so f of 1 and Lab (100, 0, 0); ratios at or
// below kEpsilon take the straight segment instead of the cube root.
Coordinates XyzD50ToLab(const Coordinates& xyz) {
    Coordinates f{};
    for (int i = 0; i < 3; ++i) {
        const double v = xyz[i] / kD50[i];
        f[i] = v > kEpsilon ? std::cbrt(v) : (kKappa * v + 16) / 116;
    }
    return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

// Rebuilds f1 from L, then f0 and f2 from a and b, and cubes each one where the cube passes
// kEpsilon.
Coordinates LabToXyzD50(const Coordinates& lab) {
    const double f1 = (lab[0] + 16) / 116;
    const double f0 = lab[1] / 500 + f1;
    const double f2 = f1 - lab[2] / 200;
    const double x = f0 * f0 * f0 > kEpsilon ? f0 * f0 * f0 : (116 * f0 - 16) / kKappa;
    const double y = lab[0] > kKappa * kEpsilon ? f1 * f1 * f1 : lab[0] / kKappa;
    const double z = f2 * f2 * f2 > kEpsilon ? f2 * f2 * f2 : (116 * f2 - 16) / kKappa;
    return {x * kD50[0], y * kD50[1], z * kD50[2]};
}

Coordinates LinearSrgbToOklab(const Coordinates& linear) {
    Coordinates lms = Times(kLinearSrgbToLms, linear);
    for (double& c : lms) {
        c = std::cbrt(c);
    }
    return Times(kLmsToOklab, lms);
}

Coordinates OklabToLinearSrgb(const Coordinates& oklab) {
    const LinearChannels linear = OklabToLinearChannels(oklab);
    return {linear.red, linear.green, linear.blue};
}

// atan2 returns -180 to 180 degrees; NormalisedHue moves (a 0, b -1) from -90 to 270.
Coordinates ToPolar(const Coordinates& lab) {
    const double chroma = std::hypot(lab[1], lab[2]);
    const double hue = std::atan2(lab[2], lab[1]) * 180 / std::numbers::pi;
    return {lab[0], chroma, NormalisedHue(hue)};
}

Coordinates FromPolar(const Coordinates& lch) {
    const double radians = lch[2] * std::numbers::pi / 180;
    return {lch[0], lch[1] * std::cos(radians), lch[1] * std::sin(radians)};
}

Coordinates SrgbToHsl(const Coordinates& rgb) {
    const HueParts parts = HueOf(rgb);
    const double lightness = (parts.max + parts.min) / 2;
    const double d = parts.max - parts.min;
    double saturation = 0;
    // Divides by the distance to the nearer end of lightness; (1, 0, 0) has lightness 0.5 and
    // saturation 0.5 / 0.5 = 1.
    if (d > 0 && lightness > 0 && lightness < 1) {
        saturation = (parts.max - lightness) / std::min(lightness, 1 - lightness);
    }
    return {saturation > 0 ? parts.hue : 0.0, saturation, lightness};
}

Coordinates HslToSrgb(const Coordinates& hsl) {
    const double hue = NormalisedHue(hsl[0]);
    const double a = hsl[1] * std::min(hsl[2], 1 - hsl[2]);
    // k is the hue in 30-degree steps offset by n (0 red, 8 green, 4 blue), fed into a clamped
    // triangle wave. For (0, 1, 0.5), a is 0.5: red at k 0 gives 1, while green at k 8 and blue at
    // k 4 give 0.
    const auto channel = [&](double n) {
        const double k = std::fmod(n + hue / 30, 12);
        return hsl[2] - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return {channel(0), channel(8), channel(4)};
}

Coordinates SrgbToHwb(const Coordinates& rgb) {
    const HueParts parts = HueOf(rgb);
    return {parts.max > parts.min ? parts.hue : 0.0, parts.min, 1 - parts.max};
}

Coordinates HwbToSrgb(const Coordinates& hwb) {
    const double whiteness = hwb[1];
    const double blackness = hwb[2];
    // Reads the pair as a grey of whiteness's share: 0.6 and 0.6 give 0.6 / 1.2 = 0.5.
    if (whiteness + blackness >= 1) {
        const double grey = whiteness / (whiteness + blackness);
        return {grey, grey, grey};
    }
    // Blends the pure hue at lightness 0.5 towards whiteness, keeping (1 - w - b) of it.
    Coordinates rgb = HslToSrgb({hwb[0], 1, 0.5});
    for (double& c : rgb) {
        c = c * (1 - whiteness - blackness) + whiteness;
    }
    return rgb;
}

Coordinates SrgbToLab(const Coordinates& rgb) {
    return XyzD50ToLab(XyzD65ToD50(LinearSrgbToXyzD65(SrgbToLinear(rgb))));
}

Coordinates LabToSrgb(const Coordinates& lab) {
    return LinearToSrgb(XyzD65ToLinearSrgb(XyzD50ToD65(LabToXyzD50(lab))));
}

Coordinates SrgbToOklab(const Coordinates& rgb) {
    return LinearSrgbToOklab(SrgbToLinear(rgb));
}

Coordinates OklabToSrgb(const Coordinates& oklab) {
    return LinearToSrgb(OklabToLinearSrgb(oklab));
}

} // namespace korvell
