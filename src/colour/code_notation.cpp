/*
 * Maps a command-line notation name to a CodeNotation, lists the accepted names for messages, and
 * writes a colour's code in a notation, handing CSS notations to CssCode and numbered ones to
 * BuildNotation.
 */
#include "colour/code_notation.h"

#include "colour/notations.h"

#include <algorithm>

namespace korvell {

namespace {

// Lowers only ASCII A-Z in text, so lowerCase must already be lower case; strings of different
// length never match.
bool SameLetters(std::string_view text, std::string_view lowerCase) {
    return std::equal(text.begin(), text.end(), lowerCase.begin(), lowerCase.end(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a | 0x20 : a) == b; });
}

} // namespace

std::optional<CodeNotation> CodeNotationNamed(std::string_view text) {
    if (!text.empty() &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int index = 0;
        for (char c : text) {
            index = index * 10 + (c - '0');
            // Checked after each digit, so leading zeros are accepted ("007" selects 7) and a long
            // digit string stops at the first digit that reaches the count.
            if (index >= NotationCount) {
                return std::nullopt; // also keeps long digit strings from overflowing
            }
        }
        return CodeNotation(index);
    }
    for (CssNotation notation : kCssNotations) {
        if (SameLetters(text, CssNotationName(notation))) {
            return CodeNotation(notation);
        }
    }
    return std::nullopt;
}

std::string CodeNotationChoices() {
    std::string text = "0-" + std::to_string(NotationCount - 1);
    for (std::size_t i = 0; i < kCssNotations.size(); ++i) {
        // Every name but the last is preceded by ", " and the last by " or "; an empty list leaves
        // just the range.
        text += i + 1 < kCssNotations.size() ? ", " : " or ";
        text += CssNotationName(kCssNotations[i]);
    }
    return text;
}

std::string ColourCode(const CodeNotation& notation, const RgbTriple& colour) {
    if (const auto* css = std::get_if<CssNotation>(&notation)) {
        return CssCode(*css, colour);
    }
    const auto sources = SourcesForColour(colour.red, colour.green, colour.blue);
    // An index BuildNotation cannot build gives an empty string rather than an error.
    return BuildNotation(std::get<int>(notation), sources).value_or(std::string());
}

} // namespace korvell
