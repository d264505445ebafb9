/*
 * Checks the CSS colour notations and the CSS reader against fixture tables from a reference and
 * against hand-picked cases. Fixture fields are text, so FromHex and Hex turn six hex digits into
 * an RgbTriple and back, and colours are compared as lowercase hex strings. NotationOf and Numbers
 * take apart a notation name and a written code. ReadOk reduces a reading to its colour and
 * records a failure without stopping the test. The last two tests cover CodeNotationNamed, which
 * accepts either a number from 0 to 12 or a CSS notation name, and ColourCode, which writes codes
 * of both kinds.
 */
#include "colour/code_notation.h"
#include "colour/css_named_colours.h"
#include "colour/css_notations.h"
#include "colour/css_reader.h"

#include "css_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace korvell {
namespace {

using testing::HasSubstr;

// Parses the six digits as one value and splits it from the top byte down, so "c86432" gives red
// 0xc8 = 200, green 0x64 = 100 and blue 0x32 = 50; stoul throws on text without hex digits, which
// fails the test with an exception.
RgbTriple FromHex(const std::string& rrggbb) {
    const unsigned long v = std::stoul(rrggbb, nullptr, 16);
    return {static_cast<std::int16_t>(v >> 16), static_cast<std::int16_t>((v >> 8) & 0xFF),
            static_cast<std::int16_t>(v & 0xFF)};
}

std::string Hex(const RgbTriple& c) {
    // Six digits and the terminator fit in 8 bytes; %02x pads each channel to two lowercase
    // digits, so 10 becomes "0a", matching the fixture's lowercase fields.
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", c.red, c.green, c.blue);
    return text;
}

std::optional<CssNotation> NotationOf(const std::string& name) {
    const auto notation = CodeNotationNamed(name);
    // Only a name that resolves to the CSS alternative of the variant passes; a name that resolves
    // to a numbered notation gives nullopt here.
    if (!notation || !std::holds_alternative<CssNotation>(*notation)) {
        return std::nullopt;
    }
    return std::get<CssNotation>(*notation);
}

// The three numbers of "name(a b c)", percent signs dropped.
std::vector<double> Numbers(const std::string& code) {
    std::vector<double> numbers;
    // Starts just past the opening parenthesis; when there is none, find returns npos and npos + 1
    // wraps to 0, so the scan starts at the beginning of the text.
    const char* p = code.c_str() + code.find('(') + 1;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        // strtod skips the separating spaces itself, so "oklch(61.38% 0.14226 45.08)" yields
        // 61.38, 0.14226 and 45.08.
        numbers.push_back(std::strtod(p, &end));
        // A '%' right after a number is stepped over, because the next strtod would otherwise stop
        // on it and read nothing.
        p = end + (*end == '%' ? 1 : 0);
    }
    return numbers;
}

RgbTriple ReadOk(const std::string& text) {
    const auto reading = ReadCssColour(text);
    // On an error the reason is reported and an all-zero triple is returned, so the calling test
    // goes on to its other checks.
    if (const auto* error = std::get_if<CssColourError>(&reading)) {
        ADD_FAILURE() << text << ": " << error->reason;
        return {};
    }
    return std::get<CssColourReading>(reading).colour;
}

// The reference's coordinates written at the notation's precision: ours must be the same text,
// or differ only in the last written digit of a number (the two implementations' arithmetic
// differs far below the precision, which can tip a rounding), while both read back as the
// colour itself.
TEST(CssNotationsTest, CodesAgreeWithTheReference) {
    // These count the codes equal to the reference text and those that differ only by a tipped
    // digit; the ratio of the two is checked after the loop.
    int exact = 0;
    int lastDigit = 0;
    // Each print line holds the colour as six hex digits, a notation name, and the reference's
    // code for that colour.
    for (const auto& line : test::CssFixture("print")) {
        const RgbTriple colour = FromHex(line.fields[0]);
        const auto notation = NotationOf(line.fields[1]);
        ASSERT_TRUE(notation) << line.fields[1];
        const std::string& expected = line.fields[2];
        const std::string code = CssCode(*notation, colour);
        SCOPED_TRACE(line.fields[0] + " " + expected + " / " + code);
        if (code == expected) {
            ++exact;
            continue;
        }
        ++lastDigit;
        // The function names must agree before the numbers are compared; only the numbers may
        // differ.
        ASSERT_EQ(code.substr(0, code.find('(')), expected.substr(0, expected.find('(')));
        const auto ours = Numbers(code);
        const auto theirs = Numbers(expected);
        const CssDecimals decimals = CssNotationDecimals(*notation);
        for (int i = 0; i < 3; ++i) {
            // A tipped rounding moves a number by one unit in its last written place, 10 to the
            // power of minus its decimals: with 2 decimals that is 0.01. The 1.0001 factor absorbs
            // the floating-point error in the difference of two parsed decimals.
            EXPECT_LE(std::abs(ours[i] - theirs[i]), 1.0001 * std::pow(10.0, -decimals[i])) << i;
        }
        // Both texts must still read back to the fixture colour, so a tipped digit never breaks
        // the round trip.
        EXPECT_EQ(Hex(ReadOk(code)), line.fields[0]);
        EXPECT_EQ(Hex(ReadOk(expected)), line.fields[0]);
    }
    // Tipped roundings are rare: most codes are the reference's own text.
    EXPECT_GT(exact, 20 * lastDigit) << exact << " exact, " << lastDigit << " in the last digit";
}

// These colours pin the formatting rules: two lowercase hex digits per channel, trailing zeros
// dropped, and greys written with 0 for hue and chroma.
TEST(CssNotationsTest, CodesOfChosenColours) {
    const struct {
        RgbTriple colour;
        CssNotation notation;
        const char* code;
    } cases[] = {
        {{200, 100, 50}, CssNotation::Hex, "#c86432"},
        {{0, 0, 0}, CssNotation::Hex, "#000000"},
        {{255, 255, 255}, CssNotation::Hex, "#ffffff"},
        {{10, 171, 254}, CssNotation::Hex, "#0aabfe"},
        {{200, 100, 50}, CssNotation::Rgb, "rgb(200 100 50)"},
        {{0, 0, 0}, CssNotation::Rgb, "rgb(0 0 0)"},
        {{200, 100, 50}, CssNotation::Hsl, "hsl(20 60% 49%)"},
        {{200, 100, 50}, CssNotation::Hwb, "hwb(20 19.6% 21.6%)"},
        {{200, 100, 50}, CssNotation::Oklch, "oklch(61.38% 0.14226 45.08)"},
        // Greys: hue 0, chroma and the Lab axes 0 (never "-0").
        {{128, 128, 128}, CssNotation::Hsl, "hsl(0 0% 50.2%)"},
        {{128, 128, 128}, CssNotation::Hwb, "hwb(0 50.2% 49.8%)"},
        {{128, 128, 128}, CssNotation::Lch, "lch(53.59 0 0)"},
        {{128, 128, 128}, CssNotation::Oklab, "oklab(59.99% 0 0)"},
        {{128, 128, 128}, CssNotation::Oklch, "oklch(59.99% 0 0)"},
        {{0, 0, 0}, CssNotation::Oklch, "oklch(0% 0 0)"},
        {{255, 255, 255}, CssNotation::Lab, "lab(100 0 0)"},
        {{255, 255, 255}, CssNotation::Oklch, "oklch(100% 0 0)"},
        // Trailing zeros dropped, the whole hue kept.
        {{255, 0, 0}, CssNotation::Hsl, "hsl(0 100% 50%)"},
        {{0, 0, 255}, CssNotation::Hwb, "hwb(240 0% 0%)"},
        // A hue just below 360 stays below it.
        {{255, 0, 1}, CssNotation::Hsl, "hsl(359.8 100% 50%)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CssCode(c.notation, c.colour), c.code);
    }
}

// The reference's reading of every kind of CSS colour text, gamut mapping included; the note
// about mapping is due when a channel lies more than half an 8-bit step outside sRGB.
TEST(CssReaderTest, ReadsAsTheReferenceDoes) {
    for (const auto& line : test::CssFixture("read")) {
        const std::string& text = line.fields[0];
        SCOPED_TRACE(text);
        const auto reading = ReadCssColour(text);
        // The reason is streamed only when the assertion fails, and then the reading holds the
        // error, so the get cannot throw.
        ASSERT_TRUE(std::holds_alternative<CssColourReading>(reading))
            << std::get<CssColourError>(reading).reason;
        const auto& read = std::get<CssColourReading>(reading);
        EXPECT_EQ(Hex(read.colour), line.fields[1]);
        // The third field is how far outside sRGB the reference found the colour, on a 0 to 1
        // scale. Times 255 it is in 8-bit steps, so 0.003 gives 0.765, which is above 0.5 and
        // requires gamutMapped.
        EXPECT_EQ(read.gamutMapped, std::stod(line.fields[2]) * 255 > 0.5);
    }
}

TEST(CssReaderTest, RefusesTranslucentColours) {
    for (const auto& line : test::CssFixture("alpha")) {
        const std::string& text = line.fields[0];
        SCOPED_TRACE(text);
        const auto reading = ReadCssColour(text);
        ASSERT_TRUE(std::holds_alternative<CssColourError>(reading));
        const auto& error = std::get<CssColourError>(reading);
        // Every alpha line must be refused as translucent, and its reason must mention opacity.
        EXPECT_TRUE(error.translucent);
        EXPECT_THAT(error.reason, HasSubstr("opaque"));
    }
}

TEST(CssReaderTest, RefusesWhatIsNoColourSayingWhy) {
    for (const auto& line : test::CssFixture("bad")) {
        const std::string& text = line.fields[0];
        SCOPED_TRACE(text);
        const auto reading = ReadCssColour(text);
        ASSERT_TRUE(std::holds_alternative<CssColourError>(reading));
        const auto& error = std::get<CssColourError>(reading);
        // Malformed text is never marked translucent, and its reason must be non-empty and fit on
        // one line.
        EXPECT_FALSE(error.translucent);
        EXPECT_FALSE(error.reason.empty());
        EXPECT_EQ(error.reason.find('\n'), std::string::npos);
    }
}

TEST(CssReaderTest, KnowsEveryNamedColourOfTheReference) {
    const auto names = test::CssFixture("name");
    // Equal counts, together with every fixture name reading as its colour below, catch a table
    // that holds names beyond the reference's.
    EXPECT_EQ(CssNamedColours().size(), names.size());
    for (const auto& line : names) {
        EXPECT_EQ(Hex(ReadOk(line.fields[0])), line.fields[1]) << line.fields[0];
    }
}

// Readings the reference does not make as CSS does: it neither clamps numbers at reading nor
// takes units in capitals.
TEST(CssReaderTest, ClampsAndReadsUnitsInAnyCase) {
    const struct {
        const char* text;
        const char* same;
    } cases[] = {
        {"rgb(300 -5 0)", "#ff0000"},
        {"rgb(120% -10% 50%)", "rgb(255 0 127.5)"},
        {"hsl(0 150% 50%)", "hsl(0 100% 50%)"},
        {"hsl(0 -10% 50%)", "hsl(0 0% 50%)"},
        {"hsl(0 100% 150%)", "white"},
        {"hwb(0 -20% 120%)", "black"},
        {"lab(150 0 0)", "white"},
        {"lab(-10 0 0)", "black"},
        {"lch(50 -30 40)", "lch(50 0 0)"},
        {"oklab(150% 0 0)", "white"},
        {"oklch(-1 0 0)", "black"},
        {"oklch(50% -0.1 0)", "oklch(50% 0 0)"},
        {"HSL(20DEG 60% 49%)", "hsl(20deg 60% 49%)"},
        {"hsl(0.5TURN 50% 50%)", "hsl(180 50% 50%)"},
        {"rgb(0 0 0 / 2)", "black"}, // an alpha above 1 is 1
        {"rgb(0 0 0 / 150%)", "black"},
        {"rgb(1e-400 0 0)", "black"},
    };
    // Each text must read to the same 8-bit colour as its in-range partner. Out-of-range channels,
    // saturations and lightnesses are clamped, units match in any case, an alpha of 2 or 150%
    // counts as opaque, and 1e-400 underflows a double to 0.
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(ReadOk(c.text)), Hex(ReadOk(c.same))) << c.text;
    }
}

TEST(CssReaderTest, ReasonsNameWhatIsWrong) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"#abcde", "3, 4, 6 or 8 hexadecimal digits"},
        {"#ggg", "hexadecimal digits"},
        {"oranje", "not a color name"},
        {"rgb(1 2)", "three values"},
        {"rgb(1, 2 3)", "three values"},
        {"rgb(10%, 20, 30)", "not both"},
        {"hsl(20, 60, 49)", "in percent"},
        {"hwb(20, 10%, 10%)", "not commas"},
        {"rgb(1px 2 3)", "'px' is not an angle unit"},
        {"rgb(1deg 2 3)", "cannot be an angle"},
        {"oklch(50% 0.1 10%)", "hue is a number of degrees or an angle"},
        {"cmyk(0 0 0 0)", "cmyk() is not a color function"},
        {"rgb(1 2 3", "closing )"},
        {"rgb(1e999 0 0)", "too large"},
        {"rgb(a b c)", "'a' is not a number"},
        {"currentcolor", "currentcolor"},
        {"rgb(1 2 3 4 5 6 7 8 9)", "too many values"},
    };
    for (const auto& c : cases) {
        const auto reading = ReadCssColour(c.text);
        ASSERT_TRUE(std::holds_alternative<CssColourError>(reading)) << c.text;
        // Each reason must contain the phrase given for its case, so every error names the fault
        // it found.
        EXPECT_THAT(std::get<CssColourError>(reading).reason, HasSubstr(c.reason)) << c.text;
    }
    const auto alpha = ReadCssColour("rgb(0 0 0 / 0.5)");
    ASSERT_TRUE(std::holds_alternative<CssColourError>(alpha));
    // The refusal of a half-transparent colour must quote the alpha value it was given.
    EXPECT_THAT(std::get<CssColourError>(alpha).reason, HasSubstr("0.5"));
}

TEST(CodeNotationTest, NamesTheThirteenByNumberAndTheCssOnesByName) {
    for (int i = 0; i <= 12; ++i) {
        const auto notation = CodeNotationNamed(std::to_string(i));
        ASSERT_TRUE(notation) << i;
        EXPECT_EQ(*notation, CodeNotation(i));
    }
    // Leading zeros are accepted, so "007" names notation 7.
    EXPECT_EQ(CodeNotationNamed("007"), CodeNotation(7));
    std::set<std::string> names;
    for (CssNotation notation : kCssNotations) {
        const std::string name(CssNotationName(notation));
        names.insert(name);
        EXPECT_EQ(CodeNotationNamed(name), CodeNotation(notation));
        std::string upper = name;
        for (char& c : upper) {
            // Subtracting 'a' and adding 'A' upper-cases only letters; this works here because the
            // set checked below holds only lowercase letters.
            c = static_cast<char>(c - 'a' + 'A');
        }
        EXPECT_EQ(CodeNotationNamed(upper), CodeNotation(notation));
    }
    EXPECT_EQ(names,
              (std::set<std::string>{"hex", "rgb", "hsl", "hwb", "lab", "lch", "oklab", "oklch"}));
    // Refused: empty text, numbers above 12, signed or padded numbers, a number too large for int,
    // partial or extended names, and the names rgba, hsla and html.
    for (const char* wrong : {"", "13", "-1", "+3", " 3", "3 ", "x", "okl", "oklchx", "99999999999",
                              "rgba", "hsla", "html"}) {
        EXPECT_FALSE(CodeNotationNamed(wrong)) << wrong;
    }
    EXPECT_EQ(CodeNotationChoices(), "0-12, hex, rgb, hsl, hwb, lab, lch, oklab or oklch");
}

TEST(CodeNotationTest, CodesOfBothKinds) {
    const RgbTriple orange{255, 128, 0};
    // Numbered notation 3 writes uppercase hex and notation 0 joins the decimal channels with
    // dashes. The CSS hex and rgb notations write lowercase hex and a space-separated function.
    EXPECT_EQ(ColourCode(CodeNotation(3), orange), "#FF8000");
    EXPECT_EQ(ColourCode(CodeNotation(0), orange), "255-128-0");
    EXPECT_EQ(ColourCode(CodeNotation(CssNotation::Hex), orange), "#ff8000");
    EXPECT_EQ(ColourCode(CodeNotation(CssNotation::Rgb), orange), "rgb(255 128 0)");
}

} // namespace
} // namespace korvell
