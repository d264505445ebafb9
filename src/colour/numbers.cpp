#include "colour/numbers.h"

#include "colour/hex_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <system_error>

namespace korvell {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsExponentLetter(char c) {
    // Besides E, a D also marks the exponent, so 1.5D2 reads as 150.
    return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// The pieces of a decimal number found in a text, as views into it.
struct DecimalPieces {
    std::size_t length = 0; // characters consumed
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    bool exponentNegative = false;
    std::string_view exponentDigits; // empty: no exponent
    bool HasMantissa() const { return !integerDigits.empty() || !fractionDigits.empty(); }
};

std::size_t CountDigits(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && IsDigit(text[end])) {
        ++end;
    }
    return end - from;
}

// Longest prefix of text that reads as [sign] digits [. digits] [exponent [sign] digits]. An
// exponent letter without digits after it is not part of the number.
DecimalPieces ScanDecimal(std::string_view text) {
    // Examples: "12.5e" stops at length 4, "-.5x" gives a negative fraction 5 of length 3, and a
    // bare sign or point gives empty pieces of length 0.
    DecimalPieces pieces;
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        pieces.negative = text[pos] == '-';
        ++pos;
    }
    std::size_t count = CountDigits(text, pos);
    pieces.integerDigits = text.substr(pos, count);
    pos += count;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        count = CountDigits(text, pos);
        pieces.fractionDigits = text.substr(pos, count);
        pos += count;
    }
    if (!pieces.HasMantissa()) {
        return DecimalPieces{};
    }
    pieces.length = pos;
    if (pos < text.size() && IsExponentLetter(text[pos])) {
        std::size_t expPos = pos + 1;
        bool expNegative = false;
        if (expPos < text.size() && (text[expPos] == '+' || text[expPos] == '-')) {
            expNegative = text[expPos] == '-';
            ++expPos;
        }
        count = CountDigits(text, expPos);
        if (count > 0) {
            pieces.exponentNegative = expNegative;
            pieces.exponentDigits = text.substr(expPos, count);
            pieces.length = expPos + count;
        }
    }
    return pieces;
}

enum class Range { Within, Overflow, Underflow };

struct DecimalValue {
    double value = 0;
    Range range = Range::Within;
};

// Converts the pieces without locale and without any limit on the number of digits: the decimal
// magnitude is worked out with saturating arithmetic first, so that neither a huge exponent nor a
// huge digit string can overflow an integer.
DecimalValue ToDouble(const DecimalPieces& pieces) {
    constexpr long long kCap = 1'000'000'000'000LL; // far beyond any double's decimal exponent

    long long exponent = 0;
    for (char c : pieces.exponentDigits) {
        // Saturates at kCap, so a thousand-digit exponent cannot overflow; any capped value is
        // already far out of range.
        exponent = std::min(kCap, exponent * 10 + (c - '0'));
    }
    if (pieces.exponentNegative) {
        exponent = -exponent;
    }

    std::string_view intDigits = pieces.integerDigits;
    // Leading zeros are dropped so that magnitude counts only significant integer digits:
    // "00123.45e2" gives digits 12345 and magnitude 3 + 2 = 5, read as 0.12345e5 = 12345.
    while (!intDigits.empty() && intDigits.front() == '0') {
        intDigits.remove_prefix(1);
    }
    std::string_view fracDigits = pieces.fractionDigits;
    long long magnitude = 0; // the value is 0.DIGITS x 10^magnitude
    std::string digits;
    if (!intDigits.empty()) {
        magnitude = static_cast<long long>(std::min<std::size_t>(intDigits.size(), kCap));
        digits.reserve(intDigits.size() + fracDigits.size());
        digits.append(intDigits);
        digits.append(fracDigits);
    } else {
        // With no integer part, the fraction's leading zeros set a negative magnitude: 0.00012
        // gives digits 12 and magnitude -3, read as 0.12e-3.
        std::size_t zeros = 0;
        while (zeros < fracDigits.size() && fracDigits[zeros] == '0') {
            ++zeros;
        }
        if (zeros == fracDigits.size()) {
            return DecimalValue{0.0, Range::Within}; // all digits zero
        }
        magnitude = -static_cast<long long>(std::min<std::size_t>(zeros, kCap));
        digits.append(fracDigits.substr(zeros));
    }
    magnitude += exponent; // both within +-2 * kCap: no overflow

    DecimalValue result;
    // Past ±400 the value lies beyond any double (the largest is near 1.8e308, the smallest
    // subnormal near 4.9e-324), so from_chars is skipped.
    if (magnitude > 400) {
        result.range = Range::Overflow;
    } else if (magnitude < -400) {
        result.range = Range::Underflow;
    } else {
        std::string normal = "0.";
        normal += digits;
        normal += 'e';
        normal += std::to_string(magnitude);
        double value = 0;
        const auto [ptr, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value,
                                               std::chars_format::general);
        (void)ptr;
        // The sign of magnitude decides which side the out-of-range value lies on.
        if (ec == std::errc::result_out_of_range) {
            result.range = magnitude > 0 ? Range::Overflow : Range::Underflow;
        } else if (ec != std::errc{}) {
            result.range = Range::Underflow; // cannot happen for the text built above
        } else {
            result.value = value;
        }
    }
    if (result.range == Range::Overflow) {
        result.value = std::numeric_limits<double>::infinity();
    }
    if (result.range == Range::Underflow) {
        result.value = 0.0;
    }
    // The sign is applied only to a nonzero result, so -0 and an underflowing negative both give
    // +0.
    if (pieces.negative && result.value != 0.0) {
        result.value = -result.value;
    }
    return result;
}

// Reads digits until the first one not valid in radix, so "1G" in hexadecimal gives 1 and "78" in
// octal gives 7; an empty text gives 0.
double ReadRadixDigits(std::string_view text, int radix) {
    double value = 0;
    for (char c : text) {
        const int digit = detail::HexDigitValue(c);
        if (digit < 0 || digit >= radix) {
            break;
        }
        value = value * radix + digit; // exact up to 2^53; an endless string ends at infinity
    }
    return value;
}

} // namespace

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, fraction 0.5, fmod
// -1) gives -2. NaN and infinities pass through unchanged.
double RoundHalfEven(double value) {
    if (!std::isfinite(value)) {
        return value;
    }
    const double below = std::floor(value);
    const double fraction = value - below; // exact for every finite double
    if (fraction < 0.5) {
        return below;
    }
    if (fraction > 0.5) {
        return below + 1.0;
    }
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

std::optional<std::int16_t> NearestInt16(double value) {
    const double rounded = RoundHalfEven(value);
    // The negated test also turns NaN away, since every comparison with NaN is false; 32767.5
    // rounds to 32768 and is refused, while 32766.5 rounds to 32766.
    if (!(rounded >= std::numeric_limits<std::int16_t>::min() &&
          rounded <= std::numeric_limits<std::int16_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(rounded);
}

std::optional<std::int32_t> NearestInt32(double value) {
    const double rounded = RoundHalfEven(value);
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(rounded);
}

std::string HexText(std::int64_t n) {
    std::uint64_t bits = 0;
    // Nonnegative values show their own bits; negatives down to the 32-bit minimum show as 32-bit
    // two's complement (-1 gives FFFFFFFF), and lower ones as 64-bit. Zero still gets the single
    // digit 0.
    if (n >= 0) {
        bits = static_cast<std::uint64_t>(n);
    } else if (n >= std::numeric_limits<std::int32_t>::min()) {
        bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(n));
    } else {
        bits = static_cast<std::uint64_t>(n);
    }
    char buffer[detail::kMaxHexDigits];
    char* const end = buffer + detail::kMaxHexDigits;
    char* const begin = detail::WriteHexDigits(end, bits);
    return std::string(begin, end);
}

std::string SixDigitHex(std::int32_t value) {
    // Same digits as HexText, zeros on the left up to six.
    const std::uint64_t bits =
        value >= 0 ? static_cast<std::uint64_t>(value) : static_cast<std::uint32_t>(value);
    char buffer[detail::kMaxHexDigits];
    char* const end = buffer + detail::kMaxHexDigits;
    // SixDigitHex(255) gives 0000FF; a negative value still gives eight digits.
    char* const begin = detail::WriteHexDigits(end, bits, 6);
    return std::string(begin, end);
}

double LeadingNumber(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    // Only space, tab and newline are removed, and from anywhere in the text, so "1 2" reads as
    // 12.
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') {
            compact.push_back(c);
        }
    }
    const std::string_view view = compact;
    // &H and &O select hexadecimal and octal in either letter case; a prefix with no digits after
    // it gives 0.
    if (view.size() >= 2 && view[0] == '&') {
        if (view[1] == 'H' || view[1] == 'h') {
            return ReadRadixDigits(view.substr(2), 16);
        }
        if (view[1] == 'O' || view[1] == 'o') {
            return ReadRadixDigits(view.substr(2), 8);
        }
    }
    const DecimalPieces pieces = ScanDecimal(view);
    if (!pieces.HasMantissa()) {
        return 0.0;
    }
    // An overflowing text yields infinity with its sign: "-1e999" gives negative infinity.
    return ToDouble(pieces).value;
}

std::optional<double> StrictNumber(std::string_view text) {
    // Trims only spaces, so a tab or newline around the number makes the text fail.
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    const DecimalPieces pieces = ScanDecimal(text);
    // The scan must use up the whole trimmed text: "1e" stops at length 1 and is refused.
    if (!pieces.HasMantissa() || pieces.length != text.size()) {
        return std::nullopt;
    }
    const DecimalValue value = ToDouble(pieces);
    // Overflow is refused, while underflow returns 0.
    if (value.range == Range::Overflow) {
        return std::nullopt;
    }
    return value.value;
}

} // namespace korvell
