/*
 * Checks the colour notation list: its captions, the code each of the thirteen notations builds
 * for sample colours, and the helpers that write packed colours as hex. SourcesForColour fills a
 * NotationSources with the field texts and the final packed value. BuildNotation(i, sources)
 * formats notation i from that structure. The field-based notations copy the field texts as they
 * stand, and the others format only finalColour.
 */
#include "colour/notations.h"

#include "notation_captions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace korvell {
namespace {

TEST(NotationListTest, TextsInListOrder) {
    // This compile-time check keeps the caption table and the list the same length, so the
    // indexing below stays in range.
    static_assert(test::kNotationCaptions.size() == NotationCount);
    for (int i = 0; i < NotationCount; ++i) {
        EXPECT_EQ(NotationListText(i), test::kNotationCaptions[static_cast<std::size_t>(i)]) << i;
    }
    // Indices outside 0 to NotationCount - 1 give empty text, not an error.
    EXPECT_EQ(NotationListText(-1), "");
    EXPECT_EQ(NotationListText(NotationCount), "");
}

// Every notation of a colour, with the sources the view refresh leaves.
struct ColourCase {
    const char* name;
    int red, green, blue;
    // Expected codes in list order, one for each of the NotationCount notations.
    std::array<const char*, NotationCount> codes;
};

class NotationsOfColourTest : public testing::TestWithParam<ColourCase> {};

TEST_P(NotationsOfColourTest, EveryNotation) {
    const ColourCase& c = GetParam();
    const NotationSources sources = SourcesForColour(c.red, c.green, c.blue);
    for (int i = 0; i < NotationCount; ++i) {
        const auto code = BuildNotation(i, sources);
        ASSERT_TRUE(code.has_value()) << i;
        EXPECT_EQ(*code, c.codes[static_cast<std::size_t>(i)]) << NotationListText(i);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Colours, NotationsOfColourTest,
    testing::Values(
        ColourCase{"Black",
                   0,
                   0,
                   0,
                   {"0-0-0", "0-0-0", "0,0,0", "#000000", "0-0-0-255", "0", "0x0", "000000",
                    "#000000", "$00000000", "0x00000000", "Hex={0,0,0}", "&H000000&"}},
        ColourCase{"White",
                   255,
                   255,
                   255,
                   {"255-255-255", "0-0-240", "FF,FF,FF", "#FFFFFF", "0-0-0-0", "16777215",
                    "0xFFFFFF", "FFFFFF", "#FFFFFF", "$00FFFFFF", "0x00FFFFFF", "Hex={FF,FF,FF}",
                    "&HFFFFFF&"}},
        ColourCase{"Orange",
                   255,
                   128,
                   0,
                   {"255-128-0", "20-240-120", "FF,80,0", "#FF8000", "0-127-255-0", "33023",
                    "0xFF08", "FF0800", "#FF8000", "$000080FF", "0x000080FF", "Hex={FF,80,0}",
                    "&H0080FF&"}},
        ColourCase{"Brown",
                   200,
                   100,
                   0,
                   {"200-100-0", "20-240-94", "C8,64,0", "#C86400", "0-100-200-55", "25800",
                    "0x8C46", "8C4600", "#C86400", "$000064C8", "0x000064C8", "Hex={C8,64,0}",
                    "&H0064C8&"}},
        ColourCase{"Red",
                   255,
                   0,
                   0,
                   {"255-0-0", "0-240-120", "FF,0,0", "#FF0000", "0-255-255-0", "255", "0xFF",
                    "FF0000", "#FF0000", "$000000FF", "0x000000FF", "Hex={FF,0,0}", "&H0000FF&"}},
        ColourCase{"DarkBlue",
                   8,
                   0,
                   10,
                   {"8-0-10", "191-240-4", "8,0,A", "#08000A", "2-10-0-245", "655368", "0x8000A",
                    "8000A0", "#08000A", "$000A0008", "0x000A0008", "Hex={8,0,A}", "&H0A0008&"}}),
    [](const testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

TEST(SourcesForColourTest, FieldTextsAsTheRefreshLeavesThem) {
    const NotationSources s = SourcesForColour(255, 128, 0);
    // Orange's fields: HSL runs to 240, shown by saturation 240 here and by white's lightness 240.
    // Hex fields are unpadded, so they read "0" and not "00". The packed value is 33023 =
    // 0x0080FF, with red in the lowest byte.
    EXPECT_EQ(s.rgb, (std::array<std::string, 3>{"255", "128", "0"}));
    EXPECT_EQ(s.hsl, (std::array<std::string, 3>{"20", "240", "120"}));
    EXPECT_EQ(s.hex, (std::array<std::string, 3>{"FF", "80", "0"}));
    EXPECT_EQ(s.cmyk, (std::array<std::string, 4>{"0", "127", "255", "0"}));
    EXPECT_EQ(s.finalColour, 33023);
}

// The field notations show the texts as they stand, typed or not; the others read only the final
// colour value.
TEST(BuildNotationTest, FieldTextsAsTheyStand) {
    NotationSources s = SourcesForColour(12, 0, 0);
    s.rgb[0] = "12abc";
    s.cmyk = {"1", "", "0", "10"};
    s.hex = {"C", "x", ""};
    s.hsl = {"a", "b", "c"};
    // Notations 0, 1, 2, 4 and 11 echo the fields even when they are empty or not numbers.
    // Notations 3 and 5 ignore the edits and still give red 12 from finalColour.
    EXPECT_EQ(BuildNotation(0, s), "12abc-0-0");
    EXPECT_EQ(BuildNotation(1, s), "a-b-c");
    EXPECT_EQ(BuildNotation(2, s), "C,x,");
    EXPECT_EQ(BuildNotation(4, s), "1--0-10");
    EXPECT_EQ(BuildNotation(11, s), "Hex={C,x,}");
    EXPECT_EQ(BuildNotation(3, s), "#0C0000");
    EXPECT_EQ(BuildNotation(5, s), "12");
}

TEST(BuildNotationTest, IndexOutsideTheListBuildsNothing) {
    const NotationSources s = SourcesForColour(1, 2, 3);
    // Indices just outside the list give nullopt rather than an empty code.
    EXPECT_EQ(BuildNotation(-1, s), std::nullopt);
    EXPECT_EQ(BuildNotation(NotationCount, s), std::nullopt);
}

TEST(HexCodeTest, KindsAndReversal) {
    struct Case {
        PackedColor value;
        int kind;
        const char* text;
    };
    const Case cases[] = {
        {33023, 1, "&H0080FF&"}, {33023, 2, "0x000080FF"},
        {33023, 3, "$000080FF"}, {33023, 4, "0xFF08"},
        {33023, 5, "FF0800"},    {0x64C8, 4, "0x8C46"},
        {0x64C8, 5, "8C4600"},   {255, 4, "0xFF"},
        {0, 4, "0x0"},           {0xFFFFFF, 4, "0xFFFFFF"},
        {0x123456, 5, "654321"}, {33023, 0, ""},
        {33023, 6, ""},
    };
    for (const Case& c : cases) {
        // Kind 1 writes &H, six digits and &, and kinds 2 and 3 write eight digits after 0x or $.
        // Kind 4 writes the value without leading zeros and reverses it: 0x64C8 gives "64C8",
        // which becomes "8C46". Kind 5 reverses six digits, so 0x123456 gives "654321". Kinds 0
        // and 6 give empty text.
        EXPECT_EQ(HexCode(c.value, c.kind), c.text) << c.value << " kind " << c.kind;
    }
}

TEST(HtmlCodeTest, RedGreenBlueOrder) {
    EXPECT_EQ(HtmlCode(33023), "#FF8000");
    EXPECT_EQ(HtmlCode(0), "#000000");
    // The lowest byte is red, so 0x123456 gives red 0x56, green 0x34 and blue 0x12, written as
    // "#563412".
    EXPECT_EQ(HtmlCode(0x123456), "#563412");
    EXPECT_EQ(HtmlCode(0xFFFFFF), "#FFFFFF");
}

TEST(ReverseTextTest, Reverses) {
    EXPECT_EQ(ReverseText(""), "");
    EXPECT_EQ(ReverseText("a"), "a");
    // The output for "0080FF" equals HexCode's kind 5 text for 33023.
    EXPECT_EQ(ReverseText("0080FF"), "FF0800");
}

} // namespace
} // namespace korvell
