// The number readers and the colour-code builders take whatever the user types into a field or
// a notation source: any text must give a number or no number, never a crash or undefined
// arithmetic, and the notations must build from any field texts.

#include "fuzz_support.h"

#include "colour/colour.h"
#include "colour/notations.h"
#include "colour/numbers.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

using namespace korvell;
using fuzz::Check;

namespace {

// True only for a non-empty text made wholly of 0-9 and A-F, so lowercase letters, signs, spaces
// and an empty text all fail the checks below.
bool IsUpperHex(const std::string& text) {
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return !text.empty();
}

// Reads the whole input both leniently and strictly, then passes both readings through the
// rounders. A strict miss is read as 0, so that loop then checks 0 a second time.
void CheckNumberReaders(std::string_view text) {
    const double leading = LeadingNumber(text);
    Check(!std::isnan(leading), "LeadingNumber never gives NaN");
    const auto strict = StrictNumber(text);
    if (strict) {
        Check(std::isfinite(*strict), "StrictNumber gives finite numbers only");
        // A text that is wholly one number reads the same either way.
        Check(leading == *strict, "StrictNumber and LeadingNumber agree on a plain number");
    }
    for (const double value : {leading, strict.value_or(0.0)}) {
        const double rounded = RoundHalfEven(value);
        if (std::isfinite(value)) {
            // For an infinite value the difference is not a finite number and would fail, so only
            // finite values are compared.
            Check(std::fabs(rounded - value) <= 0.5, "RoundHalfEven moves at most one half");
        }
        // Each integer reader, where it gives a value, must agree with RoundHalfEven, so the three
        // round in the same way.
        if (const auto small = NearestInt16(value)) {
            Check(*small == rounded, "NearestInt16 is the rounded value");
        }
        if (const auto wide = NearestInt32(value)) {
            Check(*wide == rounded, "NearestInt32 is the rounded value");
        }
        const int level = WebSafeLevel(value);
        // Levels that are multiples of 51 within 0-255 leave exactly six: 0, 51, 102, 153, 204 and
        // 255.
        Check(level % 51 == 0 && level >= 0 && level <= 255, "WebSafeLevel gives a level");
    }
    // The CMYK fields read back with whatever the four texts hold.
    const RgbTriple rgb = CmykPercentagesToRgb(strict, leading, StrictNumber(text.substr(0, 3)),
                                               LeadingNumber(text.substr(text.size() / 2)));
    (void)rgb;
}

// HexText gets the full 64-bit number; SixDigitHex gets only its low 32 bits.
void CheckHexDigits(std::int64_t n) {
    const std::string hex = HexText(n);
    Check(IsUpperHex(hex), "HexText writes uppercase digits");
    // "0" is the only text allowed to begin with a zero digit.
    Check(hex == "0" || hex.front() != '0', "HexText has no leading zeros");
    const auto value32 = static_cast<std::int32_t>(n);
    const std::string six = SixDigitHex(value32);
    // A 32-bit value has at most eight hex digits, which sets the upper bound.
    Check(IsUpperHex(six) && six.size() >= 6 && six.size() <= 8, "SixDigitHex has 6-8 digits");
    // Both sides are compared as unsigned 32-bit patterns, so negative values must read back too.
    // For -1, the only text of at most eight digits that reads back as 4294967295 is "FFFFFFFF".
    Check(static_cast<std::uint32_t>(std::stoul(six, nullptr, 16)) ==
              static_cast<std::uint32_t>(value32),
          "SixDigitHex reads back");
}

// Builds every notation from arbitrary field texts and from a real colour, then checks the colour
// converters' ranges and round trips.
void CheckNotations(std::string_view text, std::int32_t packed) {
    // Thirteen field texts taken from the input, split at line feeds.
    NotationSources sources;
    std::string* fields[] = {&sources.rgb[0], &sources.rgb[1],  &sources.rgb[2],  &sources.hsl[0],
                             &sources.hsl[1], &sources.hsl[2],  &sources.hex[0],  &sources.hex[1],
                             &sources.hex[2], &sources.cmyk[0], &sources.cmyk[1], &sources.cmyk[2],
                             &sources.cmyk[3]};
    std::size_t field = 0;
    for (char c : text) {
        // The field index stops at the thirteenth field, so that field takes all the remaining
        // text, later line feeds included.
        if (c == '\n' && field + 1 < std::size(fields)) {
            ++field;
        } else {
            fields[field]->push_back(c);
        }
    }
    sources.finalColour = packed;
    // Starting at -1 and ending at NotationCount also tries one index below the valid range and
    // one above it; only 0 to NotationCount-1 may build.
    for (int index = -1; index <= NotationCount; ++index) {
        const auto code = BuildNotation(index, sources);
        Check(code.has_value() == (index >= 0 && index < NotationCount),
              "BuildNotation builds exactly the thirteen notations");
        Check(NotationListText(index).empty() != code.has_value(), "a notation has a list text");
    }
    // The red byte is the lowest, then green, then blue. For example, 0x00FF8001 gives red 1,
    // green 128 and blue 255; the masks drop any sign bits that the shift brings in.
    const int red = packed & 0xFF;
    const int green = (packed >> 8) & 0xFF;
    const int blue = (packed >> 16) & 0xFF;
    const NotationSources exact = SourcesForColour(red, green, blue);
    for (int index = 0; index < NotationCount; ++index) {
        Check(BuildNotation(index, exact).has_value(), "every notation builds for a colour");
    }
    const HslTriple hsl = RGBtoHSL(red, green, blue);
    Check(hsl.hue >= 0 && hsl.hue <= 240 && hsl.saturation >= 0 && hsl.saturation <= 240 &&
              hsl.luminance >= 0 && hsl.luminance <= 240,
          "HSL in range");
    const CmykQuad cmyk = RGBtoCMYK(red, green, blue);
    Check(cmyk.black >= 0 && cmyk.black <= 255, "CMYK black in range");
    // Only the low 24 bits are compared, so the top byte of packed plays no part.
    Check(InvertColor(InvertColor(packed & 0xFFFFFF)) == (packed & 0xFFFFFF),
          "inverting twice gives the colour back");
    (void)HtmlCode(packed);
    // Kinds 0 and 6 sit just outside 1-5 and must give an empty text.
    for (int kind = 0; kind <= 6; ++kind) {
        Check(HexCode(packed, kind).empty() == (kind < 1 || kind > 5), "HexCode kinds 1-5");
    }
    Check(ReverseText(ReverseText(text)) == text, "ReverseText twice is the text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckNumberReaders(text);
    std::int64_t n = 0;
    // The first bytes of the input, up to eight, form n in the machine's byte order; bytes the
    // input lacks stay 0.
    std::memcpy(&n, data, std::min(size, sizeof n));
    CheckHexDigits(n);
    // The cast keeps the low 32 bits of n as the packed colour.
    CheckNotations(text, static_cast<std::int32_t>(n));
    return 0;
}
