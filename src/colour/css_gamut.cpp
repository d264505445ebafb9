#include "colour/css_gamut.h"

#include "colour/oklab.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace korvell {

namespace {

// CSS Color 4's constants for gamut mapping: the just-noticeable difference in OKLab and the
// chroma the search by halves stops at.
constexpr double kJustNoticeable = 0.02;
constexpr double kChromaEpsilon = 0.0001;

// Clipping and the test for sRGB work on linear channels: the transfer function keeps 0 and 1
// where they are and the order of values, so they come out as they would on encoded ones.
bool IsInside(const LinearChannels& linear) {
    return linear.red >= 0 && linear.red <= 1 && linear.green >= 0 && linear.green <= 1 &&
           linear.blue >= 0 && linear.blue <= 1;
}

Coordinates Clipped(const LinearChannels& linear) {
    // min and max rather than std::clamp: no branches in the search, and NaN stays NaN either way.
    return {std::min(std::max(linear.red, 0.0), 1.0), std::min(std::max(linear.green, 0.0), 1.0),
            std::min(std::max(linear.blue, 0.0), 1.0)};
}

double DeltaEOk(const Coordinates& first, const Coordinates& second) {
    return std::sqrt((first[0] - second[0]) * (first[0] - second[0]) +
                     (first[1] - second[1]) * (first[1] - second[1]) +
                     (first[2] - second[2]) * (first[2] - second[2]));
}

// A cube root by Newton's method, for the seeds below (std::cbrt is not constexpr).
constexpr double ConstexprCubeRoot(double x) {
    double y = x;
    for (int i = 0; i < 60; ++i) {
        y -= (y * y * y - x) / (3 * y * y);
    }
    return y;
}

// The cube roots of 2^r·m, r 0-2, for m at the middle of each of 256 equal steps of [1, 2):
// within 0.07% of the cube root of any number, once scaled by its exponent's third.
constexpr int kSeedSteps = 256;
constexpr std::array<double, 3 * kSeedSteps> kCubeRootSeeds = [] {
    std::array<double, 3 * kSeedSteps> seeds{};
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; i < kSeedSteps; ++i) {
            seeds[r * kSeedSteps + i] = ConstexprCubeRoot((1 << r) * (1 + (i + 0.5) / kSeedSteps));
        }
    }
    return seeds;
}();

// The cube root of a cone response to a relative 3e-10, in a fraction of std::cbrt's time: the
// search takes three for each chroma it tries. The exponent's third scales the table's seed for the
// mantissa and the rest of the exponent; one of Halley's steps, which triples the correct digits,
// refines it. Exact (std::cbrt) for 0, NaN, and numbers so small or large that the seed's cube
// would not be a normal number; no cone response is negative.
double QuickCubeRoot(double x) {
    if (!(x >= 1e-300 && x <= 1e300)) {
        return std::cbrt(x);
    }
    const auto bits = std::bit_cast<std::uint64_t>(x);
    // The exponent e = 3q + r; 3·342 keeps the division's operand positive.
    const int shifted = static_cast<int>(bits >> 52) - 1023 + 3 * 342;
    const int q = shifted / 3 - 342;
    const int r = shifted % 3;
    const auto step = static_cast<int>((bits >> 44) & (kSeedSteps - 1));
    // The seeds lie in [1, 2): adding q to the exponent multiplies by 2^q.
    const double seed =
        std::bit_cast<double>(std::bit_cast<std::uint64_t>(kCubeRootSeeds[r * kSeedSteps + step]) +
                              (static_cast<std::uint64_t>(static_cast<std::int64_t>(q)) << 52));
    const double cube = seed * seed * seed;
    return seed * ((cube + 2 * x) / (2 * cube + x));
}

// Where clipping takes a colour, against the just-noticeable difference: further, or nearer by
// more than the search's epsilon, or nearer by less (close enough to stop the search).
enum class ClipDistance { Beyond, Within, AtTheEdge };

ClipDistance ClipDistanceOf(double distance) {
    if (!(distance < kJustNoticeable)) {
        return ClipDistance::Beyond;
    }
    return kJustNoticeable - distance < kChromaEpsilon ? ClipDistance::AtTheEdge
                                                       : ClipDistance::Within;
}

constexpr double Squared(double d) {
    return d * d;
}

// The quick cube roots of a clipped colour's cone responses (all at most 1) are off by at most
// 3e-10, which moves OKLab's L, a and b by at most 5.22 times that (the rows of the matrix to
// OKLab add up to at most 1.01, 4.86 and 1.62 in magnitude), and so the distance too. A distance
// found further than kQuickError from the thresholds is on the same side of them as the exact one.
constexpr double kQuickError = 1e-8;
constexpr double kSurelyBeyond = Squared(kJustNoticeable + kQuickError);
constexpr double kSurelyWithin = Squared(kJustNoticeable - kChromaEpsilon - kQuickError);
constexpr double kSurelyAtTheEdgeFrom = Squared(kJustNoticeable - kChromaEpsilon + kQuickError);
constexpr double kSurelyAtTheEdgeTo = Squared(kJustNoticeable - kQuickError);

// How far clipping (to `clipped`, linear sRGB) moves the colour `oklab`: from the quick cube
// roots, or, when that is too close to a threshold to tell, from exact ones, which are what
// decide; the search thus takes the same turns as with exact roots throughout.
ClipDistance ClipDistanceOf(const Coordinates& oklab, const Coordinates& clipped) {
    const Coordinates lms = Times(kLinearSrgbToLms, clipped);
    const Coordinates roots{QuickCubeRoot(lms[0]), QuickCubeRoot(lms[1]), QuickCubeRoot(lms[2])};
    const Coordinates quick = Times(kLmsToOklab, roots);
    const double squared =
        Squared(quick[0] - oklab[0]) + Squared(quick[1] - oklab[1]) + Squared(quick[2] - oklab[2]);
    if (squared > kSurelyBeyond) {
        return ClipDistance::Beyond;
    }
    if (squared < kSurelyWithin) {
        return ClipDistance::Within;
    }
    if (squared > kSurelyAtTheEdgeFrom && squared < kSurelyAtTheEdgeTo) {
        return ClipDistance::AtTheEdge;
    }
    return ClipDistanceOf(DeltaEOk(LinearSrgbToOklab(clipped), oklab));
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
    const Coordinates origin = withChroma(oklch[1]);
    const LinearChannels originLinear = OklabToLinearChannels(origin);
    if (IsInside(originLinear)) {
        return LinearToSrgb({originLinear.red, originLinear.green, originLinear.blue});
    }
    Coordinates clipped = Clipped(originLinear);
    if (ClipDistanceOf(origin, clipped) != ClipDistance::Beyond) {
        return LinearToSrgb(clipped);
    }
    double low = 0;
    double high = oklch[1];
    bool lowInside = true;
    while (high - low > kChromaEpsilon) {
        const double chroma = (low + high) / 2;
        const Coordinates current = withChroma(chroma);
        const LinearChannels linear = OklabToLinearChannels(current);
        if (lowInside && IsInside(linear)) {
            low = chroma;
            continue;
        }
        clipped = Clipped(linear);
        switch (ClipDistanceOf(current, clipped)) {
        case ClipDistance::AtTheEdge:
            return LinearToSrgb(clipped);
        case ClipDistance::Within:
            lowInside = false;
            low = chroma;
            break;
        case ClipDistance::Beyond:
            high = chroma;
            break;
        }
    }
    return LinearToSrgb(clipped);
}

} // namespace korvell
