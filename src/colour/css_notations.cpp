#include "colour/css_notations.h"

#include "colour/css_spaces.h"

#include <charconv>
#include <cstddef>

namespace korvell {

namespace {

struct CssNotationInfo {
    std::string_view name;
    std::string_view caption;
    CssDecimals decimals;
};

// Indexed by CssNotation. The decimals are the fewest for which the round trip holds over all
// 2^24 colours (the colour engine's round-trip test proves it, and that one fewer fails).
constexpr std::array<CssNotationInfo, CssNotationCount> kInfo{{
    {"hex", "CSS hex", {0, 0, 0}},
    {"rgb", "CSS rgb()", {0, 0, 0}},
    {"hsl", "CSS hsl()", {1, 1, 1}},
    {"hwb", "CSS hwb()", {1, 1, 1}},
    {"lab", "CSS lab()", {2, 2, 2}},
    {"lch", "CSS lch()", {2, 2, 2}},
    {"oklab", "CSS oklab()", {2, 5, 5}},
    {"oklch", "CSS oklch()", {2, 5, 2}},
}};

const CssNotationInfo& InfoOf(CssNotation notation) {
    return kInfo[static_cast<std::size_t>(notation)];
}

// Writes the value with the given digits after the point, then drops trailing zeros (and the
// point); a value that rounds to zero is written "0", never "-0".
void AppendNumber(std::string& text, double value, int decimals) {
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) {
        text += '0'; // only a value far beyond any colour's coordinates overflows the buffer
        return;
    }
    char* last = end;
    if (decimals > 0) {
        while (last[-1] == '0') {
            --last;
        }
        if (last[-1] == '.') {
            --last;
        }
    }
    const char* first = buffer;
    if (*first == '-' && last - first == 2 && first[1] == '0') {
        ++first;
    }
    text.append(first, static_cast<std::size_t>(last - first));
}

// Writes "name(a b c)": each coordinate scaled, written with its decimals and followed by its
// suffix.
struct Part {
    double value;
    double scale;
    std::string_view suffix;
};

std::string Function(std::string_view name, const std::array<Part, 3>& parts,
                     const CssDecimals& decimals) {
    std::string text;
    text.reserve(40);
    text.append(name);
    text += '(';
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0) {
            text += ' ';
        }
        AppendNumber(text, parts[i].value * parts[i].scale, decimals[i]);
        text.append(parts[i].suffix);
    }
    text += ')';
    return text;
}

// A polar notation whose hue means nothing when its chroma is written as 0: the hue is 0 then.
std::string PolarFunction(std::string_view name, const Coordinates& lch, double lightnessScale,
                          std::string_view lightnessSuffix, const CssDecimals& decimals) {
    std::string chroma;
    AppendNumber(chroma, lch[1], decimals[1]);
    const double hue = chroma == "0" ? 0.0 : lch[2];
    return Function(
        name,
        {Part{lch[0], lightnessScale, lightnessSuffix}, Part{lch[1], 1, {}}, Part{hue, 1, {}}},
        decimals);
}

std::string LowerCaseHex(const RgbTriple& colour) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text(7, '#');
    const int channels[] = {colour.red, colour.green, colour.blue};
    for (int i = 0; i < 3; ++i) {
        text[static_cast<std::size_t>(1 + 2 * i)] = kDigits[(channels[i] >> 4) & 0xF];
        text[static_cast<std::size_t>(2 + 2 * i)] = kDigits[channels[i] & 0xF];
    }
    return text;
}

} // namespace

std::string_view CssNotationName(CssNotation notation) {
    return InfoOf(notation).name;
}

std::string_view CssNotationCaption(CssNotation notation) {
    return InfoOf(notation).caption;
}

CssDecimals CssNotationDecimals(CssNotation notation) {
    return InfoOf(notation).decimals;
}

std::string CssCode(CssNotation notation, const RgbTriple& colour) {
    return CssCode(notation, colour, CssNotationDecimals(notation));
}

std::string CssCode(CssNotation notation, const RgbTriple& colour, const CssDecimals& decimals) {
    const Coordinates rgb{colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0};
    switch (notation) {
    case CssNotation::Hex:
        return LowerCaseHex(colour);
    case CssNotation::Rgb:
        return Function(
            "rgb", {Part{rgb[0], 255, {}}, Part{rgb[1], 255, {}}, Part{rgb[2], 255, {}}}, decimals);
    case CssNotation::Hsl: {
        const Coordinates hsl = SrgbToHsl(rgb);
        return Function(
            "hsl", {Part{hsl[0], 1, {}}, Part{hsl[1], 100, "%"}, Part{hsl[2], 100, "%"}}, decimals);
    }
    case CssNotation::Hwb: {
        const Coordinates hwb = SrgbToHwb(rgb);
        return Function(
            "hwb", {Part{hwb[0], 1, {}}, Part{hwb[1], 100, "%"}, Part{hwb[2], 100, "%"}}, decimals);
    }
    case CssNotation::Lab: {
        const Coordinates lab = SrgbToLab(rgb);
        return Function("lab", {Part{lab[0], 1, {}}, Part{lab[1], 1, {}}, Part{lab[2], 1, {}}},
                        decimals);
    }
    case CssNotation::Lch:
        return PolarFunction("lch", ToPolar(SrgbToLab(rgb)), 1, {}, decimals);
    case CssNotation::Oklab: {
        const Coordinates lab = SrgbToOklab(rgb);
        return Function("oklab", {Part{lab[0], 100, "%"}, Part{lab[1], 1, {}}, Part{lab[2], 1, {}}},
                        decimals);
    }
    case CssNotation::Oklch:
        return PolarFunction("oklch", ToPolar(SrgbToOklab(rgb)), 100, "%", decimals);
    }
    return {};
}

} // namespace korvell
