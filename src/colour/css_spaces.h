#pragma once

#include <array>

namespace korvell {

// Three real coordinates of a colour in one colour space.
using Coordinates = std::array<double, 3>;

// The colour spaces the CSS notations are written in, and the conversions between them, as CSS
// defines them. sRGB is gamma-encoded with channels 0-1 (a colour outside sRGB has channels
// outside that range); XYZ is relative to its white (D65, or D50 for Lab); hues are in degrees.
// HSL and HWB take and give their saturation, lightness, whiteness and blackness as 0-1.

Coordinates SrgbToLinear(const Coordinates& rgb);
Coordinates LinearToSrgb(const Coordinates& linear);

Coordinates LinearSrgbToXyzD65(const Coordinates& linear);
Coordinates XyzD65ToLinearSrgb(const Coordinates& xyz);

// Bradford chromatic adaptation between the two whites.
Coordinates XyzD65ToD50(const Coordinates& xyz);
Coordinates XyzD50ToD65(const Coordinates& xyz);

// CIE Lab with the D50 white: L 0-100.
Coordinates XyzD50ToLab(const Coordinates& xyz);
Coordinates LabToXyzD50(const Coordinates& lab);

// OKLab: L 0-1.
Coordinates LinearSrgbToOklab(const Coordinates& linear);
Coordinates OklabToLinearSrgb(const Coordinates& oklab);

// Rectangular (L, a, b) to polar (L, chroma, hue in [0, 360)) and back.
Coordinates ToPolar(const Coordinates& lab);
Coordinates FromPolar(const Coordinates& lch);

// Hue in [0, 360) for hue, saturation and lightness; a grey has hue 0 and saturation 0.
Coordinates SrgbToHsl(const Coordinates& rgb);
Coordinates HslToSrgb(const Coordinates& hsl);
// Hue, whiteness and blackness; whiteness + blackness of 1 or more is a grey.
Coordinates SrgbToHwb(const Coordinates& rgb);
Coordinates HwbToSrgb(const Coordinates& hwb);

// Chained conversions between gamma-encoded sRGB and the Lab spaces.
Coordinates SrgbToLab(const Coordinates& rgb);
Coordinates LabToSrgb(const Coordinates& lab);
Coordinates SrgbToOklab(const Coordinates& rgb);
Coordinates OklabToSrgb(const Coordinates& oklab);

// The hue in degrees brought into [0, 360).
double NormalisedHue(double degrees);

} // namespace korvell
