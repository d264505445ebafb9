#include "colour/css_gamut.h"

#include <algorithm>
#include <cmath>

namespace korvell {

namespace {

// CSS Color 4's constants for gamut mapping: the just-noticeable difference in OKLab and the
// chroma the search by halves stops at.
constexpr double kJustNoticeable = 0.02;
constexpr double kChromaEpsilon = 0.0001;

bool IsInsideSrgb(const Coordinates& rgb) {
    return std::all_of(rgb.begin(), rgb.end(), [](double c) { return c >= 0 && c <= 1; });
}

Coordinates Clipped(const Coordinates& rgb) {
    return {std::clamp(rgb[0], 0.0, 1.0), std::clamp(rgb[1], 0.0, 1.0),
            std::clamp(rgb[2], 0.0, 1.0)};
}

double DeltaEOk(const Coordinates& first, const Coordinates& second) {
    return std::sqrt((first[0] - second[0]) * (first[0] - second[0]) +
                     (first[1] - second[1]) * (first[1] - second[1]) +
                     (first[2] - second[2]) * (first[2] - second[2]));
}

// The clipped sRGB colour and its distance in OKLab from the unclipped one.
struct ClipResult {
    Coordinates rgb;
    double distance = 0;
};

ClipResult Clip(const Coordinates& oklch) {
    const Coordinates oklab = FromPolar(oklch);
    const Coordinates clipped = Clipped(OklabToSrgb(oklab));
    return {clipped, DeltaEOk(SrgbToOklab(clipped), oklab)};
}

} // namespace

bool IsOutsideSrgb(const Coordinates& rgb) {
    constexpr double kHalfStep = 0.5 / 255;
    return std::any_of(rgb.begin(), rgb.end(), [](double c) {
        return !(c >= -kHalfStep && c <= 1 + kHalfStep); // also true for NaN
    });
}

Coordinates MapIntoSrgb(const Coordinates& oklch) {
    if (oklch[0] >= 1) {
        return {1, 1, 1};
    }
    if (!(oklch[0] > 0)) {
        return {0, 0, 0};
    }
    Coordinates current = oklch;
    const Coordinates origin = OklabToSrgb(FromPolar(current));
    if (IsInsideSrgb(origin)) {
        return origin;
    }
    ClipResult clipped = Clip(current);
    if (clipped.distance < kJustNoticeable) {
        return clipped.rgb;
    }
    double low = 0;
    double high = current[1];
    bool lowInside = true;
    while (high - low > kChromaEpsilon) {
        current[1] = (low + high) / 2;
        if (lowInside && IsInsideSrgb(OklabToSrgb(FromPolar(current)))) {
            low = current[1];
            continue;
        }
        clipped = Clip(current);
        if (clipped.distance < kJustNoticeable) {
            if (kJustNoticeable - clipped.distance < kChromaEpsilon) {
                break;
            }
            lowInside = false;
            low = current[1];
        } else {
            high = current[1];
        }
    }
    return clipped.rgb;
}

} // namespace korvell
