#pragma once

#include "colour/colour.h"

#include <array>

namespace korvell {

inline constexpr int GradientBandCount = 64;

// One band of the gradient strip: a filled rectangle between two corners in the surface's
// logical units, corners included.
struct GradientBand {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    PackedColor colour = 0;
};

// The 64 bands of the gradient of (red, green, blue) for a surface of the given outer size in
// twips, each band four steps darker per channel than the one above (never below 0).
std::array<GradientBand, GradientBandCount> GradientBands(double heightTwips, double widthTwips,
                                                          int red, int green, int blue);

} // namespace korvell
