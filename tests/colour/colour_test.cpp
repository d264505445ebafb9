#include "colour/colour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

namespace korvell {

// Readable failure messages for the value types (found by the test framework through ADL).
inline void PrintTo(const HslTriple& v, std::ostream* out) {
    *out << "(" << v.hue << ", " << v.saturation << ", " << v.luminance << ")";
}
inline void PrintTo(const CmykQuad& v, std::ostream* out) {
    *out << "(" << v.cyan << ", " << v.magenta << ", " << v.yellow << ", " << v.black << ")";
}
inline void PrintTo(const RgbTriple& v, std::ostream* out) {
    *out << "(" << v.red << ", " << v.green << ", " << v.blue << ")";
}

namespace {

TEST(ComposeColorTest, PacksRedLowGreenMiddleBlueHigh) {
    EXPECT_EQ(ComposeColor(255, 128, 0), 33023);
    EXPECT_EQ(ComposeColor(255, 0, 0), 0xFF);
    EXPECT_EQ(ComposeColor(0, 0, 255), 0xFF0000);
    EXPECT_EQ(ComposeColor(255, 255, 255), 16777215);
    EXPECT_EQ(ComposeColor(0, 0, 0), 0);
}

// --- SplitColor -------------------------------------------------------------------------------

constexpr PackedColor kWindowBackground = 0x00CCBBAA;

// A desktop with one system colour: index 5, the window background.
struct FakeDesktop {
    std::vector<std::uint32_t> asked;
    SystemColourLookup Lookup() {
        return [this](std::uint32_t index) -> PackedColor {
            asked.push_back(index);
            return index == 5 ? kWindowBackground : 0;
        };
    }
};

struct SplitCase {
    PackedColor picked;
    PackedColor resolved;
    int red, green, blue;
    std::optional<std::uint32_t> lookedUp; // the system colour index asked for, if any
};

class SplitColorTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitColorTest, ResolvesAndSplits) {
    const SplitCase& c = GetParam();
    FakeDesktop desktop;
    PickRegister reg;
    reg.PickedRed = 99; // stale channels from an earlier pick are overwritten
    reg.PickedColor = c.picked;
    reg.SplitColor(desktop.Lookup());
    EXPECT_EQ(reg.PickedColor, c.resolved);
    EXPECT_EQ(reg.PickedRed, c.red);
    EXPECT_EQ(reg.PickedGreen, c.green);
    EXPECT_EQ(reg.PickedBlue, c.blue);
    if (c.lookedUp) {
        ASSERT_EQ(desktop.asked.size(), 1u);
        EXPECT_EQ(desktop.asked[0], *c.lookedUp);
    } else {
        EXPECT_TRUE(desktop.asked.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, SplitColorTest,
    testing::Values(
        SplitCase{0, 0, 0, 0, 0, std::nullopt}, SplitCase{33023, 33023, 255, 128, 0, std::nullopt},
        SplitCase{0xFFFFFF, 0xFFFFFF, 255, 255, 255, std::nullopt},
        // A point outside a picture reports -1: index 0xFFFFFF, which no desktop has: black.
        SplitCase{-1, 0, 0, 0, 0, 0xFFFFFFu},
        // System colour 5 (window background) takes the desktop's current value.
        SplitCase{static_cast<PackedColor>(0x80000005u), kWindowBackground, 0xAA, 0xBB, 0xCC, 5u},
        // An unknown system colour index is black.
        SplitCase{static_cast<PackedColor>(0x80000063u), 0, 0, 0, 0, 0x63u},
        // Bits 24-30 of a plain value are ignored by the split and kept in the register.
        SplitCase{0x1000005, 0x1000005, 5, 0, 0, std::nullopt},
        SplitCase{0x7FFFFFFF, 0x7FFFFFFF, 255, 255, 255, std::nullopt}));

TEST(SplitColorTest, WithoutLookupSystemColoursAreBlack) {
    PickRegister reg;
    reg.PickedColor = static_cast<PackedColor>(0x80000005u);
    reg.SplitColor(SystemColourLookup{});
    EXPECT_EQ(reg.PickedColor, 0);
    EXPECT_EQ(reg.PickedRed, 0);
}

// --- InvertColor ------------------------------------------------------------------------------

TEST(InvertColorTest, Examples) {
    struct Case {
        PackedColor in, out;
    };
    const Case cases[] = {
        {0, 16777215},
        {16777215, 0},
        {33023, ComposeColor(0, 127, 255)},
        {255, ComposeColor(0, 255, 255)},
        {256, ComposeColor(255, 254, 255)},
        {65536, ComposeColor(255, 255, 254)},
        {65535, ComposeColor(0, 0, 255)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InvertColor(c.in), c.out) << c.in;
    }
}

TEST(InvertColorTest, TwiceGivesTheColourBack) {
    for (PackedColor v = 0; v <= 0xFFFFFF; v += 997) {
        ASSERT_EQ(InvertColor(InvertColor(v)), v);
    }
}

// --- WebSafeLevel -----------------------------------------------------------------------------

TEST(WebSafeLevelTest, Thresholds) {
    struct Case {
        double x;
        int level;
    };
    const Case cases[] = {
        {0, 0},     {51, 51},   {102, 102},  {153, 153},   {204, 204},   {255, 255}, {26, 0},
        {26.5, 51}, {27, 51},   {76, 51},    {76.5, 102},  {77, 102},    {127, 102}, {128, 153},
        {178, 153}, {179, 204}, {229, 204},  {229.5, 255}, {230, 255},   {1, 0},     {50, 51},
        {52, 51},   {-5, 0},    {-1e300, 0}, {300, 255},   {1e300, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebSafeLevel(c.x), c.level) << c.x;
    }
    EXPECT_EQ(WebSafeLevel(std::numeric_limits<double>::quiet_NaN()), 0);
}

// --- RGBtoHSL ---------------------------------------------------------------------------------

struct HslCase {
    int red, green, blue;
    HslTriple hsl;
};

class RgbToHslTest : public testing::TestWithParam<HslCase> {};

TEST_P(RgbToHslTest, Converts) {
    const HslCase& c = GetParam();
    EXPECT_EQ(RGBtoHSL(c.red, c.green, c.blue), c.hsl);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, RgbToHslTest,
    testing::Values(HslCase{255, 128, 0, {20, 240, 120}},  // orange
                    HslCase{255, 0, 0, {0, 240, 120}},     // red
                    HslCase{0, 255, 0, {79, 240, 120}},    // green
                    HslCase{0, 0, 255, {159, 240, 120}},   // blue
                    HslCase{255, 255, 0, {39, 240, 120}},  // yellow
                    HslCase{0, 255, 255, {119, 240, 120}}, // cyan
                    HslCase{255, 0, 255, {201, 240, 120}}, // magenta wraps from -1 sixth
                    HslCase{255, 0, 128, {220, 240, 120}}, // magenta side wraps too
                    HslCase{255, 0, 6, {239, 240, 120}},   // -6 / 6 = -1 wraps to 239
                    HslCase{255, 0, 5, {0, 240, 120}}      // -5 / 6 truncates to 0: no wrap
                    ));

INSTANTIATE_TEST_SUITE_P(
    GreysAndSinglePrecision, RgbToHslTest,
    testing::Values(HslCase{255, 255, 255, {0, 0, 240}},  // white
                    HslCase{128, 128, 128, {0, 0, 120}},  // grey
                    HslCase{0, 0, 0, {0, 0, 0}},          // black
                    HslCase{1, 1, 1, {0, 0, 0}},          // near black
                    HslCase{200, 100, 0, {20, 240, 94}},  // hue 119.5 rounds to even 120
                    HslCase{51, 102, 153, {139, 120, 96}} // double throughout would give S 119
                    ));

TEST(RgbToHslTest, RangesOverTheColourCube) {
    for (int r = 0; r < 256; r += 3) {
        for (int g = 0; g < 256; g += 3) {
            for (int b = 0; b < 256; b += 3) {
                const HslTriple hsl = RGBtoHSL(r, g, b);
                ASSERT_TRUE(hsl.hue >= 0 && hsl.hue <= 239) << r << "," << g << "," << b;
                ASSERT_TRUE(hsl.saturation >= 0 && hsl.saturation <= 240);
                ASSERT_TRUE(hsl.luminance >= 0 && hsl.luminance <= 240);
                if (r == g && g == b) {
                    ASSERT_EQ(hsl.hue, 0);
                    ASSERT_EQ(hsl.saturation, 0);
                }
            }
        }
    }
}

// --- RGBtoCMYK --------------------------------------------------------------------------------

TEST(RgbToCmykTest, Examples) {
    struct Case {
        int red, green, blue;
        CmykQuad cmyk;
    };
    const Case cases[] = {
        {255, 128, 0, {0, 127, 255, 0}},  // orange
        {0, 0, 0, {0, 0, 0, 255}},        // black
        {255, 255, 255, {0, 0, 0, 0}},    // white
        {128, 128, 128, {0, 0, 0, 127}},  // grey
        {255, 0, 0, {0, 255, 255, 0}},    // red
        {200, 100, 0, {0, 100, 200, 55}}, // K = 255 - max, the rest max - channel
        {10, 200, 3, {190, 0, 197, 55}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RGBtoCMYK(c.red, c.green, c.blue), c.cmyk)
            << c.red << "," << c.green << "," << c.blue;
    }
}

// --- CMYK percentages back to RGB -------------------------------------------------------------

struct CmykBackCase {
    std::optional<double> c, m, y, k;
    RgbTriple rgb;
};

class CmykToRgbTest : public testing::TestWithParam<CmykBackCase> {};

TEST_P(CmykToRgbTest, Converts) {
    const CmykBackCase& t = GetParam();
    EXPECT_EQ(CmykPercentagesToRgb(t.c, t.m, t.y, t.k), t.rgb);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, CmykToRgbTest,
    testing::Values(CmykBackCase{0, 0, 0, 0, {255, 255, 255}},
                    CmykBackCase{0, 0, 0, 100, {0, 0, 0}},
                    CmykBackCase{100, 0, 0, 100, {255, 0, 0}}, // -255 by magnitude
                    CmykBackCase{100, 0, 0, 0, {0, 255, 255}},
                    CmykBackCase{255, 0, 0, 0, {395, 255, 255}}, // 650: -395 by magnitude
                    // percentage x 2.55 to the nearest integer
                    CmykBackCase{10, 30, 50, 0, {255 - 26, 255 - 76, 255 - 127}},
                    CmykBackCase{70, 90, 0, 0, {255 - 178, 255 - 229, 255}},
                    CmykBackCase{0, 0, 0, 1, {252, 252, 252}},
                    CmykBackCase{0, 0, 0, 10, {229, 229, 229}},
                    CmykBackCase{-10, 0, 0, 0, {281, 255, 255}}));

INSTANTIATE_TEST_SUITE_P(
    FailuresCountAsZero, CmykToRgbTest,
    testing::Values(
        // an unreadable field counts as 0
        CmykBackCase{std::nullopt, std::nullopt, std::nullopt, std::nullopt, {255, 255, 255}},
        CmykBackCase{0, 0, 0, std::nullopt, {255, 255, 255}},
        // 20000 x 2.55 does not fit in 16 bits: that component is 0
        CmykBackCase{20000, 0, 0, 0, {255, 255, 255}},
        CmykBackCase{0, 0, 0, 20000, {255, 255, 255}},
        CmykBackCase{1e300, -1e300, 0, 0, {255, 255, 255}},
        // 255 - (-32640) overflows 16 bits in the first difference: that channel is 0
        CmykBackCase{-12800, 0, 0, 0, {0, 255, 255}},
        // red: 255 - (-30600) fits, minus black -30600 does not: red is 0
        CmykBackCase{-12000, 0, 0, -12000, {0, 30855, 30855}},
        // red: 255 - 32767 - 256 = -32768 fits, but its magnitude does not
        CmykBackCase{32767 / 2.55, 0, 0, 256 / 2.55, {0, 1, 1}}));

TEST(CmykToRgbTest, NotANumberCountsAsZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(CmykPercentagesToRgb(nan, 0, 0, nan), (RgbTriple{255, 255, 255}));
}

} // namespace
} // namespace korvell
