#include "colour/notations.h"

#include "colour/hex_digits.h"
#include "colour/numbers.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>

namespace korvell {

namespace {

std::string DecimalText(int value) {
    char buffer[16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec; // 16 characters always suffice for an int
    return std::string(buffer, end);
}

// Joins pieces with a separator between them, between an optional prefix and suffix.
template <std::size_t N>
std::string Joined(std::string_view prefix, const std::array<std::string, N>& pieces,
                   char separator, std::string_view suffix = {}) {
    std::size_t length = prefix.size() + suffix.size() + (N - 1);
    for (const auto& piece : pieces) {
        length += piece.size();
    }
    std::string text;
    text.reserve(length);
    text.append(prefix);
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) {
            text.push_back(separator);
        }
        text.append(pieces[i]);
    }
    text.append(suffix);
    return text;
}

std::string RgbFormat(const NotationSources& s) {
    return Joined({}, s.rgb, '-');
}
std::string HslFormat(const NotationSources& s) {
    return Joined({}, s.hsl, '-');
}
std::string HexFormat(const NotationSources& s) {
    return Joined({}, s.hex, ',');
}
std::string HtmlFormat(const NotationSources& s) {
    return HtmlCode(s.finalColour);
}
std::string CmykFormat(const NotationSources& s) {
    return Joined({}, s.cmyk, '-');
}
std::string LongFormat(const NotationSources& s) {
    return DecimalText(s.finalColour);
}
std::string JavaFormat(const NotationSources& s) {
    return HexCode(s.finalColour, 4);
}
std::string PhotoShopFormat(const NotationSources& s) {
    return HexCode(s.finalColour, 5);
}
std::string DelphiFormat(const NotationSources& s) {
    return HexCode(s.finalColour, 3);
}
std::string CppFormat(const NotationSources& s) {
    return HexCode(s.finalColour, 2);
}
std::string ExpressionWebFormat(const NotationSources& s) {
    return Joined("Hex={", s.hex, ',', "}");
}
std::string VisualBasicFormat(const NotationSources& s) {
    return HexCode(s.finalColour, 1);
}

struct Notation {
    std::string_view listText;
    std::string (*build)(const NotationSources&);
};

// The notation list, in list order: what the list shows and how each code value is built. The
// main window's list, the command-line tool and the tests all read this one table.
constexpr std::array<Notation, NotationCount> kNotations{{
    {"RGB Format", &RgbFormat},
    {"HSL Format", &HslFormat},
    {"HEX Format", &HexFormat},
    {"HTML Format", &HtmlFormat},
    {"CMYK Format", &CmykFormat},
    {"Long Format", &LongFormat},
    {"Java Format", &JavaFormat},
    {"Adobe PhotoShop", &PhotoShopFormat},
    {"Adobe Fireworks", &HtmlFormat},
    {"Borland Delphi", &DelphiFormat},
    {"Microsoft C++ ", &CppFormat}, // the list text ends in a blank; the code value has none
    {"Microsoft Expression Web", &ExpressionWebFormat},
    {"Microsoft Visual Basic", &VisualBasicFormat},
}};

bool IsNotationIndex(int index) {
    return index >= 0 && index < NotationCount;
}

} // namespace

std::string_view NotationListText(int index) {
    return IsNotationIndex(index) ? kNotations[static_cast<std::size_t>(index)].listText
                                  : std::string_view{};
}

std::optional<std::string> BuildNotation(int index, const NotationSources& sources) {
    if (!IsNotationIndex(index)) {
        return std::nullopt;
    }
    return kNotations[static_cast<std::size_t>(index)].build(sources);
}

NotationSources SourcesForColour(int red, int green, int blue) {
    // The scroll bars hold 0-255 only.
    red = std::clamp(red, 0, 255);
    green = std::clamp(green, 0, 255);
    blue = std::clamp(blue, 0, 255);

    NotationSources sources;
    sources.rgb = {DecimalText(red), DecimalText(green), DecimalText(blue)};
    sources.hex = {HexText(red), HexText(green), HexText(blue)};
    sources.finalColour = ComposeColor(red, green, blue);
    const HslTriple hsl = RGBtoHSL(red, green, blue);
    sources.hsl = {DecimalText(hsl.hue), DecimalText(hsl.saturation), DecimalText(hsl.luminance)};
    // The refresh reads the RGB texts it has just written back as numbers, which gives the
    // channel values again.
    const CmykQuad cmyk = RGBtoCMYK(red, green, blue);
    sources.cmyk = {DecimalText(cmyk.cyan), DecimalText(cmyk.magenta), DecimalText(cmyk.yellow),
                    DecimalText(cmyk.black)};
    return sources;
}

namespace {

// The bits whose digits HexText and SixDigitHex show: a negative value as 32-bit two's complement.
std::uint64_t HexBits(PackedColor value) {
    return value >= 0 ? static_cast<std::uint64_t>(value) : static_cast<std::uint32_t>(value);
}

} // namespace

std::string HtmlCode(PackedColor value) {
    // s = SixDigitHex(value) holds blue, green, red; the code shows its last two characters,
    // then the third and fourth, then the first two.
    char buffer[detail::kMaxHexDigits];
    char* const end = buffer + detail::kMaxHexDigits;
    const char* s = detail::WriteHexDigits(end, HexBits(value), 6);
    const std::ptrdiff_t n = end - s;
    const char code[7] = {'#', s[n - 2], s[n - 1], s[2], s[3], s[0], s[1]};
    return std::string(code, sizeof code);
}

std::string HexCode(PackedColor value, int kind) {
    constexpr std::size_t kPrefixRoom = 4;
    char buffer[kPrefixRoom + detail::kMaxHexDigits + 1];
    char* const end = buffer + kPrefixRoom + detail::kMaxHexDigits;
    char* digits = nullptr;
    const auto prefixed = [&](std::string_view prefix, std::string_view suffix) {
        char* begin = digits - prefix.size();
        std::copy(prefix.begin(), prefix.end(), begin);
        std::copy(suffix.begin(), suffix.end(), end);
        return std::string(begin, end + suffix.size());
    };
    switch (kind) {
    case 1:
        digits = detail::WriteHexDigits(end, HexBits(value), 6);
        return prefixed("&H", "&");
    case 2:
        digits = detail::WriteHexDigits(end, HexBits(value), 6);
        return prefixed("0x00", "");
    case 3:
        digits = detail::WriteHexDigits(end, HexBits(value), 6);
        return prefixed("$00", "");
    case 4:
        // Reversed character by character, without the six-digit fill.
        digits = detail::WriteHexDigits(end, HexBits(value));
        std::reverse(digits, end);
        return prefixed("0x", "");
    case 5:
        digits = detail::WriteHexDigits(end, HexBits(value), 6);
        std::reverse(digits, end);
        return std::string(digits, end);
    default:
        return {};
    }
}

std::string ReverseText(std::string_view text) {
    return std::string(text.rbegin(), text.rend());
}

} // namespace korvell
