#include "colour/css_gamut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace korvell {
namespace {

constexpr double kJustNoticeable = 0.02;
constexpr double kChromaEpsilon = 0.0001;

Coordinates Oklab(double lightness, double chroma, double hue) {
    return FromPolar({lightness, chroma, hue});
}

bool Inside(const Coordinates& linear) {
    return std::all_of(linear.begin(), linear.end(), [](double c) { return c >= 0 && c <= 1; });
}

Coordinates Clip(const Coordinates& linear) {
    return {std::clamp(linear[0], 0.0, 1.0), std::clamp(linear[1], 0.0, 1.0),
            std::clamp(linear[2], 0.0, 1.0)};
}

// How far clipping moves the colour, by exact conversions. (Not std::hypot, which can round
// differently: near the thresholds the last bit decides.)
double ClipDistance(double lightness, double chroma, double hue) {
    const Coordinates oklab = Oklab(lightness, chroma, hue);
    const Coordinates back = LinearSrgbToOklab(Clip(OklabToLinearSrgb(oklab)));
    return std::sqrt((back[0] - oklab[0]) * (back[0] - oklab[0]) +
                     (back[1] - oklab[1]) * (back[1] - oklab[1]) +
                     (back[2] - oklab[2]) * (back[2] - oklab[2]));
}

// CSS Color 4's gamut mapping as it is written: the search by halves on OKLCH chroma, every
// distance from exact conversions.
Coordinates PlainMapIntoSrgb(double lightness, double chroma, double hue) {
    if (lightness >= 1) {
        return {1, 1, 1};
    }
    if (lightness <= 0) {
        return {0, 0, 0};
    }
    const auto linearAt = [&](double c) { return OklabToLinearSrgb(Oklab(lightness, c, hue)); };
    if (Inside(linearAt(chroma))) {
        return LinearToSrgb(linearAt(chroma));
    }
    Coordinates clipped = Clip(linearAt(chroma));
    if (ClipDistance(lightness, chroma, hue) < kJustNoticeable) {
        return LinearToSrgb(clipped);
    }
    double low = 0;
    double high = chroma;
    bool lowInside = true;
    while (high - low > kChromaEpsilon) {
        const double c = (low + high) / 2;
        if (lowInside && Inside(linearAt(c))) {
            low = c;
            continue;
        }
        clipped = Clip(linearAt(c));
        const double distance = ClipDistance(lightness, c, hue);
        if (distance < kJustNoticeable) {
            if (kJustNoticeable - distance < kChromaEpsilon) {
                break;
            }
            lowInside = false;
            low = c;
        } else {
            high = c;
        }
    }
    return LinearToSrgb(clipped);
}

void ExpectMapsAsPlain(double lightness, double chroma, double hue) {
    const Coordinates mapped = MapIntoSrgb({lightness, chroma, hue});
    const Coordinates plain = PlainMapIntoSrgb(lightness, chroma, hue);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NEAR(mapped[i], plain[i], 1e-12)
            << "channel " << i << " of oklch(" << lightness << " " << chroma << " " << hue << ")";
    }
}

// The chroma at which clipping moves the colour by `distance`, to the last bit: the largest with
// a distance below it (the distance is 0 inside sRGB and grows outside it).
double ChromaAtClipDistance(double lightness, double hue, double distance) {
    double low = 0;
    double high = 0.6;
    for (;;) {
        const double c = low + (high - low) / 2;
        if (c <= low || c >= high) {
            return low;
        }
        (ClipDistance(lightness, c, hue) < distance ? low : high) = c;
    }
}

// Lightnesses, hues and chromas from inside sRGB to far outside it, at both ends of lightness.
TEST(CssGamutTest, MapsAsThePlainSearchAcrossLightnessHueAndChroma) {
    for (double lightness = 0.01; lightness < 1; lightness += 0.049) {
        for (double hue = 0; hue < 360; hue += 7.5) {
            for (double chroma : {0.02, 0.08, 0.15, 0.23, 0.31, 0.4, 0.7, 2.0}) {
                ExpectMapsAsPlain(lightness, chroma, hue);
            }
        }
    }
}

// Where the search's turns are closest to call: a chroma it tries moves by clipping within a
// hair of the just-noticeable difference, or of that less the epsilon, where it stops. The colour
// itself (the distance to the just-noticeable difference decides whether to search at all), and
// colours of twice the chroma, whose first try is that chroma.
TEST(CssGamutTest, MapsAsThePlainSearchWhereClippingMovesByAlmostTheThresholds) {
    const struct {
        double lightness;
        double hue;
    } kLines[] = {{0.3, 0}, {0.5, 30}, {0.7, 110}, {0.9, 150}, {0.45, 200}, {0.6, 264}, {0.8, 330}};
    for (const auto& line : kLines) {
        for (double threshold : {kJustNoticeable, kJustNoticeable - kChromaEpsilon}) {
            const double at = ChromaAtClipDistance(line.lightness, line.hue, threshold);
            SCOPED_TRACE(testing::Message() << "oklch(" << line.lightness << " " << at << " "
                                            << line.hue << ") for " << threshold);
            ASSERT_LT(std::abs(ClipDistance(line.lightness, at, line.hue) - threshold), 1e-12);
            ASSERT_GE(ClipDistance(line.lightness, 2 * at, line.hue), kJustNoticeable);
            for (int ulps = -4; ulps <= 4; ++ulps) {
                const double chroma = at + ulps * (std::nextafter(at, 1.0) - at);
                ExpectMapsAsPlain(line.lightness, chroma, line.hue);
                ExpectMapsAsPlain(line.lightness, 2 * chroma, line.hue);
            }
        }
    }
}

} // namespace
} // namespace korvell
