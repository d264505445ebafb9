#pragma once

#include "colour/colour.h"

#include <string>

namespace korvell::cli {

// WCAG 2 relative luminance of an sRGB colour, 0 (black) to 1 (white).
double RelativeLuminance(const RgbTriple& colour);

// WCAG 2 contrast ratio (lighter + 0.05) / (darker + 0.05), 1 to 21, in either order.
double ContrastRatio(const RgbTriple& first, const RgbTriple& second);

// The ratio with two decimals, then a line for each of AA and AAA, normal and large text,
// saying pass or fail. The marks compare the unrounded ratio, as WCAG does.
std::string ContrastReport(const RgbTriple& first, const RgbTriple& second);

} // namespace korvell::cli
