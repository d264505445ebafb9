#pragma once

#include "colour/matrix.h"

namespace korvell {

// OKLab's two matrices each way: linear sRGB to cone responses, and their cube roots to L, a, b.
constexpr Matrix kLinearSrgbToLms{Coordinates{0.4122214708, 0.5363325363, 0.0514459929},
                                  Coordinates{0.2119034982, 0.6806995451, 0.1073969566},
                                  Coordinates{0.0883024619, 0.2817188376, 0.6299787005}};
constexpr Matrix kLmsToOklab{Coordinates{0.2104542553, 0.7936177850, -0.0040720468},
                             Coordinates{1.9779984951, -2.4285922050, 0.4505937099},
                             Coordinates{0.0259040371, 0.7827717662, -0.8086757660}};
constexpr Matrix kOklabToLms{Coordinates{1.0, 0.3963377774, 0.2158037573},
                             Coordinates{1.0, -0.1055613458, -0.0638541728},
                             Coordinates{1.0, -0.0894841775, -1.2914855480}};
constexpr Matrix kLmsToLinearSrgb{Coordinates{4.0767416621, -3.3077115913, 0.2309699292},
                                  Coordinates{-1.2684380046, 2.6097574011, -0.3413193965},
                                  Coordinates{-0.0041960863, -0.7034186147, 1.7076147010}};

// Linear sRGB channels of an OKLab colour, as three scalars rather than Coordinates: the gamut
// mapping's search works them out for every chroma it tries, and on arrays the compiler pairs
// the values up in ways that cost it a quarter of its time.
struct LinearChannels {
    double red = 0;
    double green = 0;
    double blue = 0;
};

constexpr LinearChannels OklabToLinearChannels(const Coordinates& oklab) {
    const auto cubed = [&](int row) {
        const double root = kOklabToLms[row][0] * oklab[0] + kOklabToLms[row][1] * oklab[1] +
                            kOklabToLms[row][2] * oklab[2];
        return root * root * root;
    };
    const double l = cubed(0);
    const double m = cubed(1);
    const double s = cubed(2);
    const auto channel = [&](int row) {
        return kLmsToLinearSrgb[row][0] * l + kLmsToLinearSrgb[row][1] * m +
               kLmsToLinearSrgb[row][2] * s;
    };
    return {channel(0), channel(1), channel(2)};
}

} // namespace korvell
