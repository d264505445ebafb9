/*
 * Checks the number helpers from colour/numbers.h against tables of inputs and expected results.
 * RoundHalfEven rounds ties to the even neighbour, and NearestInt16 and NearestInt32 use the same
 * rule. Those two return an empty optional when the rounded value falls outside the type or the
 * input is not finite. HexText and SixDigitHex write upper-case hexadecimal, and SixDigitHex pads
 * with zeros to six digits. LeadingNumber returns a double for any text by reading whatever number
 * begins it, while StrictNumber accepts a whole text or returns nothing.
 */
#include "colour/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace korvell {
namespace {

// Infinity and NaN serve as inputs that each helper must handle, and also as expected
// LeadingNumber results.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// --- Nearest integers -------------------------------------------------------------------------

TEST(NearestIntTest, HalvesGoToEven) {
    struct Case {
        double value;
        int nearest;
    };
    // Ties go to the even neighbour in both directions: 2.5 gives 2, 3.5 gives 4 and -2.5 gives
    // -2. Values just off a tie, such as 2.4999 and -2.5001, round normally. At the byte edge,
    // 255.5 gives 256 while 254.5 gives 254.
    const Case cases[] = {
        {2.5, 2},   {3.5, 4},   {0.5, 0},   {1.5, 2},   {-0.5, 0},    {-1.5, -2},   {-2.5, -2},
        {-3.5, -4}, {12.5, 12}, {13.5, 14}, {0.75, 1},  {2.8125, 3},  {2.4999, 2},  {-2.5001, -3},
        {0, 0},     {-0.0, 0},  {7, 7},     {-7.2, -7}, {255.5, 256}, {254.5, 254},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.nearest) << c.value;
        // Comparing an optional with a plain int passes only when a value is present and equal, so
        // this also checks that no result here is empty.
        EXPECT_EQ(NearestInt16(c.value), c.nearest) << c.value;
        EXPECT_EQ(NearestInt32(c.value), c.nearest) << c.value;
    }
}

TEST(NearestIntTest, Int16RangeAndOverflow) {
    struct Case {
        double value;
        std::optional<int> nearest;
    };
    // The range is checked after rounding. 32767.5 rounds to 32768 and overflows, and -32768.5
    // rounds to the even -32768 and fits. -32768.6 rounds to -32769 and fails.
    const Case cases[] = {
        {32767, 32767},           {32767.4, 32767},       {32767.5, std::nullopt}, // 32768 is even
        {32768, std::nullopt},    {-32768, -32768},       {-32768.5, -32768},
        {-32768.6, std::nullopt}, {-32769, std::nullopt}, {1e300, std::nullopt},
        {-1e300, std::nullopt},   {kInf, std::nullopt},   {-kInf, std::nullopt},
        {kNaN, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto result = NearestInt16(c.value);
        // ASSERT ends the test on a presence mismatch, so the dereference below runs only when
        // both sides hold a value.
        ASSERT_EQ(result.has_value(), c.nearest.has_value()) << c.value;
        if (result) {
            EXPECT_EQ(*result, *c.nearest) << c.value;
        }
    }
}

TEST(NearestIntTest, Int32RangeAndOverflow) {
    struct Case {
        double value;
        std::optional<long long> nearest;
    };
    // The same rule holds at the 32-bit edges. 2147483647.5 rounds to 2147483648, one past the
    // maximum, and fails, while -2147483648.5 rounds to the even minimum and fits. 32768 and
    // 16777215 show that the 32-bit version is not held to the 16-bit range.
    const Case cases[] = {
        {2147483647.0, 2147483647},
        {2147483647.4, 2147483647},
        {2147483647.5, std::nullopt},
        {-2147483648.0, -2147483648LL},
        {-2147483648.5, -2147483648LL},
        {-2147483648.6, std::nullopt},
        {32768, 32768},
        {16777215, 16777215},
        {1e19, std::nullopt},
        {kInf, std::nullopt},
        {kNaN, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto result = NearestInt32(c.value);
        ASSERT_EQ(result.has_value(), c.nearest.has_value()) << c.value;
        if (result) {
            EXPECT_EQ(*result, *c.nearest) << c.value;
        }
    }
}

// At 2^52 + 1 every double is already an integer, so rounding has nothing to change. 1e300,
// infinity and NaN likewise come back as they went in, with no integer range applied.
TEST(NearestIntTest, RoundHalfEvenKeepsNonFiniteAndHugeValues) {
    EXPECT_EQ(RoundHalfEven(kInf), kInf);
    EXPECT_TRUE(std::isnan(RoundHalfEven(kNaN)));
    EXPECT_EQ(RoundHalfEven(1e300), 1e300);
    EXPECT_EQ(RoundHalfEven(4503599627370497.0), 4503599627370497.0); // 2^52 + 1 stays odd
}

// --- Hexadecimal texts ------------------------------------------------------------------------

TEST(HexTextTest, Examples) {
    struct Case {
        long long n;
        const char* hex;
        const char* six;
    };
    // HexText writes no leading zeros, so 0 is the single digit "0". SixDigitHex pads on the left
    // to six digits, so 33023 (0x80FF) gives "0080FF", and longer values are written in full.
    const Case cases[] = {
        {0, "0", "000000"},
        {8, "8", "000008"},
        {128, "80", "000080"},
        {255, "FF", "0000FF"},
        {33023, "80FF", "0080FF"},
        {0x64C8, "64C8", "0064C8"},
        {0xFFFFFF, "FFFFFF", "FFFFFF"},
        {0xABCDEF, "ABCDEF", "ABCDEF"},
        {0x1000005, "1000005", "1000005"}, // more than six digits stays unchanged
        {0x7FFFFFFF, "7FFFFFFF", "7FFFFFFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexText(c.n), c.hex) << c.n;
        // SixDigitHex takes a 32-bit integer, and every case value fits in one, so the narrowing
        // cast loses nothing.
        EXPECT_EQ(SixDigitHex(static_cast<std::int32_t>(c.n)), c.six) << c.n;
    }
}

// Negative input is written as its two's-complement bits. -1 and the 32-bit minimum give eight
// digits, and the 64-bit limits give sixteen.
TEST(HexTextTest, NegativeValuesGiveTheirTwosComplement) {
    EXPECT_EQ(HexText(-1), "FFFFFFFF");
    EXPECT_EQ(SixDigitHex(-1), "FFFFFFFF");
    EXPECT_EQ(HexText(std::numeric_limits<std::int32_t>::min()), "80000000");
    EXPECT_EQ(HexText(std::numeric_limits<std::int64_t>::min()), "8000000000000000");
    EXPECT_EQ(HexText(std::numeric_limits<std::int64_t>::max()), "7FFFFFFFFFFFFFFF");
}

// --- LeadingNumber ----------------------------------------------------------------------------

struct TextCase {
    std::string text;
    double value;
};

// Parameterised, so each row of the suites below runs and reports as a test of its own.
class LeadingNumberTest : public testing::TestWithParam<TextCase> {};

TEST_P(LeadingNumberTest, Reads) {
    const TextCase& c = GetParam();
    // EXPECT_EQ on doubles is exact, so each expected value, infinity included, must be hit
    // precisely.
    EXPECT_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

// The reader takes a sign, digits, one decimal point and an exponent, and stops at the first
// character that cannot continue the number; with nothing numeric the result is 0. "1.2.3" stops
// at the second point and gives 1.2, while "--5" gives 0.
INSTANTIATE_TEST_SUITE_P(
    Decimal, LeadingNumberTest,
    testing::Values(TextCase{"", 0}, TextCase{"0", 0}, TextCase{"255", 255}, TextCase{"12abc", 12},
                    TextCase{"abc", 0}, TextCase{"00012", 12}, TextCase{"12.5", 12.5},
                    TextCase{".5", 0.5}, TextCase{"5.", 5}, TextCase{"1.2.3", 1.2},
                    TextCase{"-5", -5}, TextCase{"+7", 7}, TextCase{"--5", 0}, TextCase{"-", 0},
                    TextCase{".", 0},
                    TextCase{"1,5", 1}, // locale never turns the comma into a decimal point
                    TextCase{"300", 300}, TextCase{"12e5x", 1200000}));

// Spaces, tabs and newlines are dropped anywhere, even inside a number, its sign, its exponent or
// its &H prefix, so "\t1\n2 3" reads as 123.
INSTANTIATE_TEST_SUITE_P(BlanksRemoved, LeadingNumberTest,
                         testing::Values(TextCase{"1 2", 12}, TextCase{"  42  ", 42},
                                         TextCase{"\t1\n2 3", 123}, TextCase{"- 5", -5},
                                         TextCase{"1 E 2", 100}, TextCase{"& H F F", 255},
                                         TextCase{"1\r2", 1})); // a carriage return is not removed

// D and d mark an exponent just as E does. A marker with no digits after it, even with a sign, is
// ignored and the number before it stands, so "1E+" gives 1. An exponent with no mantissa, as in
// "E5", gives 0.
INSTANTIATE_TEST_SUITE_P(Exponent, LeadingNumberTest,
                         testing::Values(TextCase{"1E2", 100}, TextCase{"1e2", 100},
                                         TextCase{"1D2", 100}, TextCase{"1d2", 100},
                                         TextCase{"1E+2", 100}, TextCase{"25E-1", 2.5},
                                         TextCase{"1E", 1}, TextCase{"1E+", 1}, TextCase{"1Ex", 1},
                                         TextCase{"E5", 0}, TextCase{"2.5E1", 25}));

// &H reads hexadecimal and &O octal, in either case, up to the first digit outside the base:
// "&H1G" gives 1, while "&O8" and "&HG" give 0. A bare &, & followed by decimal digits, or a sign
// after &H also gives 0.
INSTANTIATE_TEST_SUITE_P(HexAndOctal, LeadingNumberTest,
                         testing::Values(TextCase{"&HFF", 255}, TextCase{"&hff", 255},
                                         TextCase{"&H80", 128}, TextCase{"&H0", 0},
                                         TextCase{"&H", 0}, TextCase{"&HG", 0}, TextCase{"&H1G", 1},
                                         TextCase{"&HFFFFFF", 16777215}, TextCase{"&O17", 15},
                                         TextCase{"&o17", 15}, TextCase{"&O8", 0}, TextCase{"&", 0},
                                         TextCase{"&12", 0}, TextCase{"&H-1", 0}));

// Results past the double range become infinities and results below it become zero, however long
// the digit run or exponent is. Mantissa and exponent are combined as a whole, so a 1 followed by
// 100000 zeros with exponent -100000 gives exactly 1 instead of overflowing. Any number of leading
// zeros is harmless, and a long hexadecimal run also overflows to infinity.
INSTANTIATE_TEST_SUITE_P(OutOfRange, LeadingNumberTest,
                         testing::Values(TextCase{"1E999", kInf}, TextCase{"-1E999", -kInf},
                                         TextCase{"1E-999", 0}, TextCase{"-1E-999", 0},
                                         TextCase{"0E99999", 0},
                                         TextCase{"1E99999999999999999999999", kInf},
                                         TextCase{"1E-99999999999999999999999", 0},
                                         TextCase{"1" + std::string(400, '0'), kInf},
                                         TextCase{std::string(100000, '9'), kInf},
                                         TextCase{"0." + std::string(500, '0') + "1", 0},
                                         TextCase{std::string(100000, '0') + "7", 7},
                                         TextCase{"1" + std::string(100000, '0') + "E-100000", 1},
                                         TextCase{"&H" + std::string(1000, 'F'), kInf}));

// The sign is dropped from zero and from an underflowed value, giving +0; EXPECT_EQ alone could
// not see this, since -0 equals 0.
TEST(LeadingNumberTest, NeverNegativeZero) {
    EXPECT_FALSE(std::signbit(LeadingNumber("-0")));
    EXPECT_FALSE(std::signbit(LeadingNumber("-1E-999")));
}

// --- StrictNumber -----------------------------------------------------------------------------

struct StrictCase {
    std::string text;
    std::optional<double> value;
};

class StrictNumberTest : public testing::TestWithParam<StrictCase> {};

// Same shape as LeadingNumberTest, but an empty optional here stands for a rejected text.
TEST_P(StrictNumberTest, Reads) {
    const StrictCase& c = GetParam();
    const auto result = StrictNumber(c.text);
    ASSERT_EQ(result.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (result) {
        EXPECT_EQ(*result, *c.value) << '"' << c.text << '"';
    }
}

// Blanks are allowed only around the number. The number itself follows LeadingNumber's decimal
// form, D exponents included, and underflow to zero is still accepted.
INSTANTIATE_TEST_SUITE_P(
    Numbers, StrictNumberTest,
    testing::Values(StrictCase{"0", 0}, StrictCase{"12", 12}, StrictCase{" 12 ", 12},
                    StrictCase{"   255", 255}, StrictCase{"-3.5", -3.5}, StrictCase{"+4", 4},
                    StrictCase{"5.", 5}, StrictCase{".5", 0.5}, StrictCase{"100", 100},
                    StrictCase{"1e3", 1000}, StrictCase{"1E+3", 1000}, StrictCase{"25E-1", 2.5},
                    StrictCase{"1D2", 100}, StrictCase{"007", 7}, StrictCase{"1E-999", 0},
                    StrictCase{std::string(100000, '0') + "1", 1}));

// Each of these texts is rejected: a leftover character, an inner blank, a dangling exponent, a
// second point, a comma, &H, 0x, inf or nan. Unlike LeadingNumber, any value that would overflow
// to infinity is rejected too.
INSTANTIATE_TEST_SUITE_P(
    Failures, StrictNumberTest,
    testing::Values(StrictCase{"", std::nullopt}, StrictCase{"   ", std::nullopt},
                    StrictCase{"abc", std::nullopt}, StrictCase{"12abc", std::nullopt},
                    StrictCase{"1 2", std::nullopt}, StrictCase{".", std::nullopt},
                    StrictCase{"-", std::nullopt}, StrictCase{"--1", std::nullopt},
                    StrictCase{"1.2.3", std::nullopt}, StrictCase{"1E", std::nullopt},
                    StrictCase{"1E+", std::nullopt}, StrictCase{"E5", std::nullopt},
                    StrictCase{"1,5", std::nullopt}, StrictCase{"&H10", std::nullopt},
                    StrictCase{"- 1", std::nullopt}, StrictCase{"1E999", std::nullopt},
                    StrictCase{"-1E999", std::nullopt},
                    StrictCase{"1" + std::string(400, '0'), std::nullopt},
                    StrictCase{"inf", std::nullopt}, StrictCase{"nan", std::nullopt},
                    StrictCase{"0x10", std::nullopt}));

} // namespace
} // namespace korvell
