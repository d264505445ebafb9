#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvell {

// Nearest integer with halves going to the even neighbour, as a double without any range limit
// (infinities and NaN come back unchanged).
double RoundHalfEven(double value);

// Nearest integer with halves going to the even neighbour (2.5 -> 2, 3.5 -> 4).
// A value outside the target type's range (or not a number) is an overflow: nullopt.
std::optional<std::int16_t> NearestInt16(double value);
std::optional<std::int32_t> NearestInt32(double value);

// Uppercase hexadecimal digits without leading zeros ("0" for 0). 33023 -> "80FF".
// A negative n gives the digits of its two's complement (32-bit when n fits in 32 bits).
std::string HexText(std::int64_t n);

// HexText padded with "0" on the left to at least six characters. 33023 -> "0080FF".
std::string SixDigitHex(std::int32_t value);

// Reads the number at the start of a text the way the RGB and hexadecimal fields do:
// blanks, tabs and line feeds removed; "&H"/"&O" prefixes read hexadecimal/octal digits;
// otherwise sign, digits, one decimal point and an exponent (E or D). Reading stops at the
// first character that does not fit; no leading number reads as 0. A number beyond the double
// range reads as an infinity of its sign; one too small for it reads as 0.
double LeadingNumber(std::string_view text);

// The whole text (blanks around it aside) must be one number; anything else is nullopt.
// Accepted: optional sign, digits with at most one ".", and an optional exponent (E or D, either
// case, optional sign, digits); at least one digit before the exponent. Locale independent. A
// number beyond the double range is nullopt; one too small for it reads as 0.
std::optional<double> StrictNumber(std::string_view text);

} // namespace korvell
