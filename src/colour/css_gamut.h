#pragma once

#include "colour/css_spaces.h"

namespace korvell {

// Whether a colour in gamma-encoded sRGB coordinates would be changed by more than half an 8-bit
// step by clipping its channels to 0-1: such a colour lies outside what sRGB can show.
bool IsOutsideSrgb(const Coordinates& rgb);

// Brings a colour given in OKLCH into sRGB the way CSS Color 4 maps colours for display: white
// for a lightness of 1 or more, black for 0 or less, the colour itself when it is inside;
// otherwise its chroma is reduced (a search by halves in OKLCH) until clipping the result
// moves it by less than a just-noticeable difference in OKLab. Gives sRGB channels within 0-1.
Coordinates MapIntoSrgb(const Coordinates& oklch);

} // namespace korvell
