#include "colour/css_gamut.h"

#include <algorithm>
#include <cmath>

namespace korvell {

namespace {

// CSS Color 4's constants for gamut mapping: the just-noticeable difference in OKLab and the
// chroma the search by halves stops at.
constexpr double kJustNoticeable = 0.02;
constexpr double kChromaEpsilon = 0.0001;

// Clipping and the test for sRGB work on linear channels: the transfer function keeps 0 and 1
// where they are and the order of values, so they come out as they would on encoded ones.
bool IsInside(const Coordinates& linear) {
    return std::all_of(linear.begin(), linear.end(), [](double c) { return c >= 0 && c <= 1; });
}

double DeltaEOk(const Coordinates& first, const Coordinates& second) {
    return std::sqrt((first[0] - second[0]) * (first[0] - second[0]) +
                     (first[1] - second[1]) * (first[1] - second[1]) +
                     (first[2] - second[2]) * (first[2] - second[2]));
}

// The clipped colour (linear sRGB) and its distance in OKLab from the unclipped one.
struct ClipResult {
    Coordinates linear;
    double distance = 0;
};

ClipResult Clip(const Coordinates& oklab) {
    Coordinates clipped = OklabToLinearSrgb(oklab);
    for (double& c : clipped) {
        c = std::clamp(c, 0.0, 1.0);
    }
    return {clipped, DeltaEOk(LinearSrgbToOklab(clipped), oklab)};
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
    // The hue stays: only the chroma along it changes.
    const Coordinates hue = FromPolar({0, 1, oklch[2]});
    const auto withChroma = [&](double chroma) {
        return Coordinates{oklch[0], chroma * hue[1], chroma * hue[2]};
    };
    const Coordinates origin = OklabToLinearSrgb(withChroma(oklch[1]));
    if (IsInside(origin)) {
        return LinearToSrgb(origin);
    }
    ClipResult clipped = Clip(withChroma(oklch[1]));
    if (clipped.distance < kJustNoticeable) {
        return LinearToSrgb(clipped.linear);
    }
    double low = 0;
    double high = oklch[1];
    bool lowInside = true;
    while (high - low > kChromaEpsilon) {
        const double chroma = (low + high) / 2;
        const Coordinates current = withChroma(chroma);
        if (lowInside && IsInside(OklabToLinearSrgb(current))) {
            low = chroma;
            continue;
        }
        clipped = Clip(current);
        if (clipped.distance < kJustNoticeable) {
            if (kJustNoticeable - clipped.distance < kChromaEpsilon) {
                break;
            }
            lowInside = false;
            low = chroma;
        } else {
            high = chroma;
        }
    }
    return LinearToSrgb(clipped.linear);
}

} // namespace korvell
