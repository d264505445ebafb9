/*
 * Reads a CSS colour string into an 8-bit sRGB colour, refusing anything but opaque colours.
 * ReadCssColour trims the text and dispatches on its shape: a leading '#' goes to ReadHex, a bare
 * run of letters and hyphens to ReadKeyword, and a name followed by '(' to ReadFunction.
 * ReadFunction tokenises the arguments, checks the legacy comma layout or the modern
 * blank-and-slash layout, and turns each token into a coordinate through the function's slot
 * table. It then checks the alpha and hands the coordinates to ColourOf, which converts them to
 * sRGB and gamut-maps them through MapIntoSrgb when they fall outside. Errors carry a flag that is
 * true only for the refusals of non-opaque colours (an alpha below 1, hex alpha digits,
 * transparent) and false for text that is not a colour.
 */
#include "colour/css_reader.h"

#include "colour/css_gamut.h"
#include "colour/css_named_colours.h"
#include "colour/css_spaces.h"
#include "colour/hex_digits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

namespace korvell {

namespace {

using Result = std::variant<CssColourReading, CssColourError>;

// Numbers beyond this are no colour's coordinates; refusing them keeps the arithmetic finite.
constexpr double kLargestNumber = 1e6;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Folds only ASCII letters of `text` to lower case, by setting bit 0x20, so `lowerCase` must
// already be lower case; the four-iterator std::equal also requires equal lengths. For example,
// "DeG" matches "deg", but "degs" does not.
bool SameLetters(std::string_view text, std::string_view lowerCase) {
    return std::equal(text.begin(), text.end(), lowerCase.begin(), lowerCase.end(),
                      [](char a, char b) { return (IsLetter(a) ? (a | 0x20) : a) == b; });
}

// Strips the CSS blanks from both ends; text made only of blanks comes out empty.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The false flag marks text that cannot be read as a colour, as opposed to a readable colour
// refused for its alpha.
CssColourError Malformed(std::string reason) {
    return CssColourError{false, std::move(reason)};
}

// ---- the argument tokens of a colour function ----

enum class TokenKind { Number, Percentage, Angle, None, Comma, Slash };

// `text` views the caller's argument text, so a token is valid only while that string lives.
struct Token {
    TokenKind kind = TokenKind::Number;
    double value = 0; // a number, a percentage's number, an angle in degrees
    std::string_view text;
};

// The modern syntax needs at most five tokens and the legacy syntax seven; Tokenise refuses a
// ninth, and ReadFunction checks the exact counts.
constexpr std::size_t kMostTokens = 8; // three values, an alpha and their separators

struct Tokens {
    std::array<Token, kMostTokens> items;
    std::size_t count = 0;
};

// The length of the CSS number at the start of the text: sign, digits with an optional fraction
// (at least one digit), an optional exponent; 0 when there is none.
std::size_t NumberLength(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    // A point counts only when a digit follows it, so "1." yields 1 and ".5" yields 2.
    if (i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1])) {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0;
    }
    // An exponent is taken only when digits follow it: in "2e" the length is 1, and the 'e' is
    // then read as a unit, which AngleInDegrees refuses. For "-1.5e3deg" the length is 7.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    return i;
}

// The unit's case is ignored. A grad is 0.9 degrees (400 make a turn), 1rad is about 57.3 degrees,
// and 0.5turn is 180.
std::optional<double> AngleInDegrees(double value, std::string_view unit) {
    if (SameLetters(unit, "deg")) {
        return value;
    }
    if (SameLetters(unit, "grad")) {
        return value * 0.9;
    }
    if (SameLetters(unit, "rad")) {
        return value * 180 / std::numbers::pi;
    }
    if (SameLetters(unit, "turn")) {
        return value * 360;
    }
    return std::nullopt;
}

// Each token is a comma, a slash, the keyword none, or a number with an optional '%' or letter
// unit. Angle tokens hold their value already converted to degrees.
std::variant<Tokens, CssColourError> Tokenise(std::string_view text) {
    Tokens tokens;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && IsBlank(text[i])) {
            ++i;
        }
        if (i == text.size()) {
            return tokens;
        }
        // Checked before a slot is taken, so the fixed array is never overrun.
        if (tokens.count == kMostTokens) {
            return Malformed("too many values");
        }
        Token& token = tokens.items[tokens.count++];
        const std::size_t start = i;
        if (text[i] == ',' || text[i] == '/') {
            token.kind = text[i] == ',' ? TokenKind::Comma : TokenKind::Slash;
            token.text = text.substr(i++, 1);
            continue;
        }
        const std::size_t length = NumberLength(text.substr(i));
        // Not a number: the letter run must be exactly "none" in any case. Otherwise the message
        // quotes the text up to the next blank, comma or slash, so "nonex" is refused whole.
        if (length == 0) {
            std::size_t end = i;
            while (end < text.size() && IsLetter(text[end])) {
                ++end;
            }
            if (end > i && SameLetters(text.substr(i, end - i), "none")) {
                token.kind = TokenKind::None;
                token.text = text.substr(i, end - i);
                i = end;
                continue;
            }
            while (end < text.size() && !IsBlank(text[end]) && text[end] != ',' &&
                   text[end] != '/') {
                ++end;
            }
            return Malformed("'" + std::string(text.substr(i, std::max<std::size_t>(end - i, 1))) +
                             "' is not a number");
        }
        std::string_view digits = text.substr(i, length);
        // NumberLength accepts a plus sign, but from_chars does not.
        if (digits.front() == '+') {
            digits.remove_prefix(1); // from_chars takes no plus sign
        }
        double value = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        (void)end;
        i += length;
        // Only an underflow, such as "1e-400", becomes 0. An overflow such as "1e400", or any
        // magnitude above 1e6, is refused. The character after 'e' exists because NumberLength
        // includes an exponent only when digits follow it.
        const bool tiny = ec == std::errc::result_out_of_range &&
                          digits.find_first_of("eE") != std::string_view::npos &&
                          digits[digits.find_first_of("eE") + 1] == '-';
        if (tiny) {
            value = 0; // too small to be told from zero
        } else if (ec != std::errc() || std::abs(value) > kLargestNumber) {
            return Malformed("the number " + std::string(text.substr(start, length)) +
                             " is too large for a color");
        }
        token.value = value;
        token.kind = TokenKind::Number;
        // A '%' makes a percentage and keeps the number; letters make an angle, whose value is
        // replaced by degrees.
        if (i < text.size() && text[i] == '%') {
            token.kind = TokenKind::Percentage;
            ++i;
        } else if (i < text.size() && IsLetter(text[i])) {
            std::size_t unitEnd = i;
            while (unitEnd < text.size() && IsLetter(text[unitEnd])) {
                ++unitEnd;
            }
            const std::string_view unit = text.substr(i, unitEnd - i);
            const auto degrees = AngleInDegrees(value, unit);
            if (!degrees) {
                return Malformed("'" + std::string(unit) +
                                 "' is not an angle unit (deg, grad, "
                                 "rad or turn)");
            }
            token.kind = TokenKind::Angle;
            token.value = *degrees;
            i = unitEnd;
        }
        token.text = text.substr(start, i - start);
        // A number must end at a blank, a separator or the end, so "12(" or "5%x" is refused,
        // quoting the token and the character after it.
        if (i < text.size() && !IsBlank(text[i]) && text[i] != ',' && text[i] != '/') {
            return Malformed("'" + std::string(token.text) + text[i] + "' is not a number");
        }
    }
}

// ---- the colour functions ----

enum class Space { Rgb, Hsl, Hwb, Lab, Lch, Oklab, Oklch };

// What one of a function's three values may be and what it means.
struct Slot {
    const char* what; // for messages
    bool hue = false; // a number of degrees or an angle; otherwise a number or a percentage
    // The value 100% stands for; for example, 50% in lab's a slot gives 0.5 × 125 = 62.5.
    double full = 1;  // the number 100% stands for
    double low = -kLargestNumber;
    double high = kLargestNumber;
};

struct FunctionInfo {
    std::string_view name;
    Space space;
    bool legacy; // also takes the comma syntax
    std::array<Slot, 3> slots;
};

constexpr double kBig = kLargestNumber;

// Searched in order by FunctionNamed; the alpha-suffixed names share their base function's space
// and slots. Hue slots keep the default range of ±1e6. Lightness and the rgb, hsl and hwb channels
// are clamped to their ranges; lab's and oklab's a and b are bounded only by the number limit, and
// chroma is bounded below by 0.
constexpr std::array<FunctionInfo, 9> kFunctions{{
    {"rgb",
     Space::Rgb,
     true,
     {{{"red", false, 255, 0, 255}, {"green", false, 255, 0, 255}, {"blue", false, 255, 0, 255}}}},
    {"rgba",
     Space::Rgb,
     true,
     {{{"red", false, 255, 0, 255}, {"green", false, 255, 0, 255}, {"blue", false, 255, 0, 255}}}},
    {"hsl",
     Space::Hsl,
     true,
     {{{"hue", true}, {"saturation", false, 100, 0, 100}, {"lightness", false, 100, 0, 100}}}},
    {"hsla",
     Space::Hsl,
     true,
     {{{"hue", true}, {"saturation", false, 100, 0, 100}, {"lightness", false, 100, 0, 100}}}},
    {"hwb",
     Space::Hwb,
     false,
     {{{"hue", true}, {"whiteness", false, 100, 0, 100}, {"blackness", false, 100, 0, 100}}}},
    {"lab",
     Space::Lab,
     false,
     {{{"lightness", false, 100, 0, 100},
       {"a", false, 125, -kBig, kBig},
       {"b", false, 125, -kBig, kBig}}}},
    {"lch",
     Space::Lch,
     false,
     {{{"lightness", false, 100, 0, 100}, {"chroma", false, 150, 0, kBig}, {"hue", true}}}},
    {"oklab",
     Space::Oklab,
     false,
     {{{"lightness", false, 1, 0, 1},
       {"a", false, 0.4, -kBig, kBig},
       {"b", false, 0.4, -kBig, kBig}}}},
    {"oklch",
     Space::Oklch,
     false,
     {{{"lightness", false, 1, 0, 1}, {"chroma", false, 0.4, 0, kBig}, {"hue", true}}}},
}};

// Case is ignored, so "RGB" finds rgb; a name not in the table gives nullptr.
const FunctionInfo* FunctionNamed(std::string_view name) {
    for (const FunctionInfo& info : kFunctions) {
        if (SameLetters(name, info.name)) {
            return &info;
        }
    }
    return nullptr;
}

// For example: "rgb() takes three values separated by blanks (or all by commas), then optionally /
// and an alpha of 1".
std::string Usage(const FunctionInfo& f) {
    std::string text = std::string(f.name) + "() takes three values";
    if (f.legacy) {
        text += " separated by blanks (or all by commas)";
    }
    return text + ", then optionally / and an alpha of 1";
}

// The value of a slot from its token, or why the token does not fit.
std::variant<double, CssColourError> SlotValue(const FunctionInfo& f, const Slot& slot,
                                               const Token& token) {
    // none counts as 0, and a percentage is scaled by the slot's full value. The result is
    // clamped, so rgb(300 0 0) reads red as 255 and a negative oklch chroma becomes 0. A comma or
    // slash in a value position gives the usage message.
    double value = 0;
    switch (token.kind) {
    case TokenKind::None:
        return 0.0;
    case TokenKind::Number:
        value = token.value;
        break;
    case TokenKind::Percentage:
        if (slot.hue) {
            return Malformed(std::string(f.name) +
                             "()'s hue is a number of degrees or an angle, "
                             "not " +
                             std::string(token.text));
        }
        value = token.value / 100 * slot.full;
        break;
    case TokenKind::Angle:
        if (!slot.hue) {
            return Malformed(std::string(f.name) + "()'s " + slot.what +
                             " cannot be an angle: " + std::string(token.text));
        }
        value = token.value;
        break;
    default:
        return Malformed(Usage(f));
    }
    return std::clamp(value, slot.low, slot.high);
}

// The alpha as written, refused unless it is 1 (or more, which CSS clamps to 1).
std::optional<CssColourError> CheckAlpha(const Token& token) {
    // none is alpha 0 and so is refused; 100% gives 1, and 1.5 also passes. An angle, comma or
    // slash is malformed.
    double alpha = 0;
    switch (token.kind) {
    case TokenKind::Number:
        alpha = token.value;
        break;
    case TokenKind::Percentage:
        alpha = token.value / 100;
        break;
    case TokenKind::None:
        alpha = 0;
        break;
    default:
        return Malformed("the alpha must be a number or a percentage, not " +
                         std::string(token.text));
    }
    if (alpha >= 1) {
        return std::nullopt;
    }
    return CssColourError{true, "its alpha is " + std::string(token.text) +
                                    ", but only an opaque color (alpha 1) can be used"};
}

// A channel 0-1 to 0-255, halves rounded up as browsers round.
std::int16_t ToByte(double channel) {
    // For example, a channel of 0.5 gives floor(127.5 + 0.5) = 128.
    return static_cast<std::int16_t>(std::floor(channel * 255 + 0.5));
}

// Clamping first keeps ToByte within 0-255. The reading also keeps the clamped 0-1 coordinates and
// whether gamut mapping was needed.
CssColourReading FromSrgb(const Coordinates& rgb, bool mapped) {
    const Coordinates clamped{std::clamp(rgb[0], 0.0, 1.0), std::clamp(rgb[1], 0.0, 1.0),
                              std::clamp(rgb[2], 0.0, 1.0)};
    return {RgbTriple{ToByte(clamped[0]), ToByte(clamped[1]), ToByte(clamped[2])}, clamped, mapped};
}

// The colour from its three values, gamut-mapped when it lies outside sRGB.
CssColourReading ColourOf(Space space, const Coordinates& v) {
    // rgb, hsl and hwb need no mapping once FromSrgb clamps them; hsl's and hwb's percentages are
    // divided down to 0-1 first. lab and lch pass through D50 XYZ, adapted to D65, while oklab and
    // oklch go straight to linear sRGB.
    Coordinates linear{};
    switch (space) {
    case Space::Rgb:
        return FromSrgb({v[0] / 255, v[1] / 255, v[2] / 255}, false);
    case Space::Hsl:
        return FromSrgb(HslToSrgb({v[0], v[1] / 100, v[2] / 100}), false);
    case Space::Hwb:
        return FromSrgb(HwbToSrgb({v[0], v[1] / 100, v[2] / 100}), false);
    case Space::Lab:
        linear = XyzD65ToLinearSrgb(XyzD50ToD65(LabToXyzD50(v)));
        break;
    case Space::Lch:
        linear = XyzD65ToLinearSrgb(XyzD50ToD65(LabToXyzD50(FromPolar(v))));
        break;
    case Space::Oklab:
        linear = OklabToLinearSrgb(v);
        break;
    case Space::Oklch:
        linear = OklabToLinearSrgb(FromPolar(v));
        break;
    }
    // IsOutsideSrgb allows half an 8-bit step, so a slight excess from rounding is clamped by
    // FromSrgb instead of being mapped. The mapping itself works in OKLCH, hence the conversion of
    // the linear channels.
    const Coordinates rgb = LinearToSrgb(linear);
    if (!IsOutsideSrgb(rgb)) {
        return FromSrgb(rgb, false);
    }
    return FromSrgb(MapIntoSrgb(ToPolar(LinearSrgbToOklab(linear))), true);
}

Result ReadFunction(const FunctionInfo& f, std::string_view arguments) {
    auto tokenised = Tokenise(arguments);
    if (auto* error = std::get_if<CssColourError>(&tokenised)) {
        return std::move(*error);
    }
    const Tokens& tokens = std::get<Tokens>(tokenised);
    const auto kindAt = [&](std::size_t i) { return tokens.items[i].kind; };
    // A single comma anywhere selects the legacy parse; a mixed list then fails its layout checks.
    const bool commas = std::any_of(tokens.items.begin(), tokens.items.begin() + tokens.count,
                                    [](const Token& t) { return t.kind == TokenKind::Comma; });

    std::array<const Token*, 3> values{};
    const Token* alpha = nullptr;
    if (commas) {
        // Legacy: v, v, v[, alpha] with no `none`, rgb's three all numbers or all percentages,
        // hsl's saturation and lightness percentages.
        if (!f.legacy) {
            return Malformed(std::string(f.name) + "() separates its values by blanks, not commas");
        }
        // Five tokens are v,v,v and seven add an alpha. The odd positions must be commas; a
        // separator in an even position fails later in SlotValue.
        if (tokens.count != 5 && tokens.count != 7) {
            return Malformed(Usage(f));
        }
        for (std::size_t i = 1; i < tokens.count; i += 2) {
            if (kindAt(i) != TokenKind::Comma) {
                return Malformed(Usage(f));
            }
        }
        for (std::size_t i = 0; i < tokens.count; i += 2) {
            if (kindAt(i) == TokenKind::None) {
                return Malformed("none cannot be used with commas");
            }
        }
        values = {&tokens.items[0], &tokens.items[2], &tokens.items[4]};
        alpha = tokens.count == 7 ? &tokens.items[6] : nullptr;
        // rgb(255, 50%, 0) is refused. For hsl, the hue may still be a number or an angle.
        if (f.space == Space::Rgb && !(kindAt(0) == kindAt(2) && kindAt(2) == kindAt(4))) {
            return Malformed(std::string(f.name) + "() with commas takes three numbers or three "
                                                   "percentages, not both");
        }
        if (f.space == Space::Hsl &&
            (kindAt(2) != TokenKind::Percentage || kindAt(4) != TokenKind::Percentage)) {
            return Malformed(std::string(f.name) + "() with commas takes its saturation and "
                                                   "lightness in percent");
        }
    } else {
        // Three values, or five with a slash fourth. A separator among the values, as in "1 / 2",
        // is refused by SlotValue.
        if (tokens.count != 3 && tokens.count != 5) {
            return Malformed(Usage(f));
        }
        if (tokens.count == 5 && kindAt(3) != TokenKind::Slash) {
            return Malformed(Usage(f));
        }
        values = {&tokens.items[0], &tokens.items[1], &tokens.items[2]};
        alpha = tokens.count == 5 ? &tokens.items[4] : nullptr;
    }

    Coordinates coordinates{};
    for (std::size_t i = 0; i < 3; ++i) {
        auto value = SlotValue(f, f.slots[i], *values[i]);
        if (auto* error = std::get_if<CssColourError>(&value)) {
            return std::move(*error);
        }
        coordinates[i] = std::get<double>(value);
    }
    // The alpha is checked only after all three values, so a bad value is reported first.
    if (alpha != nullptr) {
        if (auto error = CheckAlpha(*alpha)) {
            return std::move(*error);
        }
    }
    return ColourOf(f.space, coordinates);
}

// In the short forms each digit is used as both halves, so "#f80" gives 255, 136, 0. Without alpha
// digits the alpha stays 255.
Result ReadHex(std::string_view digits) {
    if (digits.size() != 3 && digits.size() != 4 && digits.size() != 6 && digits.size() != 8) {
        return Malformed("# needs 3, 4, 6 or 8 hexadecimal digits");
    }
    std::array<int, 4> values{0, 0, 0, 255};
    const bool shortForm = digits.size() <= 4;
    const std::size_t count = shortForm ? digits.size() : digits.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const int high = detail::HexDigitValue(digits[shortForm ? i : 2 * i]);
        const int low = detail::HexDigitValue(digits[shortForm ? i : 2 * i + 1]);
        if (high < 0 || low < 0) {
            return Malformed("# needs hexadecimal digits 0-9 and a-f only");
        }
        values[i] = 16 * high + low;
    }
    // Only alpha digits of f or ff pass; "#ff8000cc", with alpha 204, is refused with the opacity
    // flag.
    if (values[3] != 255) {
        return CssColourError{true, "its alpha digits are " +
                                        std::string(digits.substr(shortForm ? 3 : 6)) +
                                        ", but only an opaque color (alpha f or ff) can be used"};
    }
    return FromSrgb({values[0] / 255.0, values[1] / 255.0, values[2] / 255.0}, false);
}

// The 0xRRGGBB value is split into its three bytes. transparent and currentcolor are tested only
// after the named-colour lookup misses.
Result ReadKeyword(std::string_view name) {
    if (const auto rgb = CssNamedColourValue(name)) {
        return FromSrgb({(*rgb >> 16) / 255.0, ((*rgb >> 8) & 0xFF) / 255.0, (*rgb & 0xFF) / 255.0},
                        false);
    }
    if (SameLetters(name, "transparent")) {
        return CssColourError{true, "transparent has alpha 0, but only an opaque color can be "
                                    "used"};
    }
    if (SameLetters(name, "currentcolor")) {
        return Malformed("currentcolor stands for a style's color, which is not known here");
    }
    return Malformed("not a color name known to CSS");
}

} // namespace

std::variant<CssColourReading, CssColourError> ReadCssColour(std::string_view text) {
    text = Trimmed(text);
    if (text.empty()) {
        return Malformed("the text is empty");
    }
    if (text.front() == '#') {
        return ReadHex(text.substr(1));
    }
    // The name is a run of letters and hyphens, so a misspelt name such as "dark-red" still
    // reaches the keyword lookup and fails there.
    std::size_t nameEnd = 0;
    while (nameEnd < text.size() && (IsLetter(text[nameEnd]) || text[nameEnd] == '-')) {
        ++nameEnd;
    }
    if (nameEnd == text.size()) {
        return ReadKeyword(text);
    }
    // Text starting with a digit, or a name followed by anything but '(' (such as "rgb (1 2 3)"),
    // fits none of the forms.
    if (nameEnd == 0 || text[nameEnd] != '(') {
        return Malformed("use a color name, #rrggbb or a function such as rgb() or oklch()");
    }
    const std::string_view name = text.substr(0, nameEnd);
    const FunctionInfo* function = FunctionNamed(name);
    if (function == nullptr) {
        return Malformed(std::string(name) + "() is not a color function this program reads "
                                             "(rgb, hsl, hwb, lab, lch, oklab, oklch)");
    }
    // The last character after trimming must be ')'; a stray ')' earlier in the arguments then
    // fails in Tokenise.
    if (text.back() != ')') {
        return Malformed(std::string(function->name) + "( needs its closing )");
    }
    // Passes the text between '(' and the final ')'. For "rgb(1 2 3)", nameEnd is 3, and substr(4,
    // 10 - 3 - 2) gives "1 2 3".
    return ReadFunction(*function, text.substr(nameEnd + 1, text.size() - nameEnd - 2));
}

} // namespace korvell
