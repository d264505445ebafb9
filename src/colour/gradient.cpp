#include "colour/gradient.h"

#include "colour/numbers.h"

#include <algorithm>

namespace korvell {

std::array<GradientBand, GradientBandCount> GradientBands(double heightTwips, double widthTwips,
                                                          int red, int green, int blue) {
    // Channels come from the scroll bars (0-255); the limit keeps the packed value a colour.
    red = std::clamp(red, 0, 255);
    green = std::clamp(green, 0, 255);
    blue = std::clamp(blue, 0, 255);

    // The band height follows the surface's outer height in twips (1440 / 512 rounds to 3); the
    // outer width in twips serves as the right edge in logical units, well past the visible area.
    const double step = RoundHalfEven(heightTwips / 512.0);
    const double right = widthTwips;
    double top = 0;
    double bottom = RoundHalfEven(step / 4.0 + top); // a thin first band: 0.75 rounds to 1

    std::array<GradientBand, GradientBandCount> bands{};
    for (GradientBand& band : bands) {
        band = GradientBand{0, top, right, bottom, ComposeColor(red, green, blue)};
        red = std::max(red - 4, 0);
        green = std::max(green - 4, 0);
        blue = std::max(blue - 4, 0);
        // Each band starts on the previous one's lower edge, which it covers.
        top = bottom;
        bottom = top + step;
    }
    return bands;
}

} // namespace korvell
