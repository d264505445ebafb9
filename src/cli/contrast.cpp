/*
 * Computes the WCAG 2 relative luminance and contrast ratio of sRGB colours and turns the ratio
 * into a report of pass or fail marks.
 */
#include "cli/contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvell::cli {

namespace {

// One sRGB channel 0-255 to linear light.
double Linear(int channel) {
    const double value = channel / 255.0;
    // 0.03928 is the WCAG 2 threshold between the linear part and the power part of the sRGB
    // curve.
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

struct Level {
    const char* name;
    double minimum;
};

// The minimum ratios of the WCAG 2 success criteria 1.4.3 (AA) and 1.4.6 (AAA).
constexpr Level kLevels[] = {
    {"AA normal text:  ", 4.5},
    {"AA large text:   ", 3.0},
    {"AAA normal text: ", 7.0},
    {"AAA large text:  ", 4.5},
};

} // namespace

double RelativeLuminance(const RgbTriple& colour) {
    return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) +
           0.0722 * Linear(colour.blue);
}

double ContrastRatio(const RgbTriple& first, const RgbTriple& second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    // Black against white gives (1 + 0.05) / (0 + 0.05) = 21; two equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::string ContrastReport(const RgbTriple& first, const RgbTriple& second) {
    const double ratio = ContrastRatio(first, second);
    char line[64];
    std::snprintf(line, sizeof line, "Contrast ratio: %.2f:1\n", ratio);
    std::string text = line;
    // A ratio of exactly 4.5 passes AA normal text and AAA large text, because the test is >=; the
    // padded names keep the marks in one column.
    for (const Level& level : kLevels) {
        std::snprintf(line, sizeof line, "%s%s (needs %g:1)\n", level.name,
                      ratio >= level.minimum ? "pass" : "fail", level.minimum);
        text += line;
    }
    return text;
}

} // namespace korvell::cli
