/*
 * Checks GradientBands, which splits a surface of a given height and width into GradientBandCount
 * horizontal bands, each shaded darker than the one above it. The parameterised test checks the
 * colours of the first bands and of the last one. The other tests check the band rectangles for
 * the main window's size and for heights whose band sizes fall on exact halves.
 */
#include "colour/gradient.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace korvell {
namespace {

// The gradient surface of the main window: 1440 twips high, 1335 wide.
constexpr double kHeight = 1440;
constexpr double kWidth = 1335;

// Expected packed colours of a colour's first bands and of its last band. Each band lowers every
// channel by 4 and stops at 0, so white's last band, index 63, has 255 - 63 * 4 = 3 in each
// channel.
struct ShadesCase {
    const char* name;
    int red, green, blue;
    std::vector<PackedColor> firstBands; // from the top
    PackedColor lastBand;
};

class GradientShadesTest : public testing::TestWithParam<ShadesCase> {};

TEST_P(GradientShadesTest, FourDarkerPerBandNeverBelowZero) {
    const ShadesCase& c = GetParam();
    const auto bands = GradientBands(kHeight, kWidth, c.red, c.green, c.blue);
    for (std::size_t i = 0; i < c.firstBands.size(); ++i) {
        EXPECT_EQ(bands[i].colour, c.firstBands[i]) << "band " << i;
    }
    EXPECT_EQ(bands[GradientBandCount - 1].colour, c.lastBand);
}

// Red's bands are written as bare packed values because red occupies the lowest byte, so 251 is
// red 251 with green and blue 0.
INSTANTIATE_TEST_SUITE_P(
    Colours, GradientShadesTest,
    testing::Values(
        ShadesCase{"Green",
                   10,
                   200,
                   3,
                   {ComposeColor(10, 200, 3), ComposeColor(6, 196, 0), ComposeColor(2, 192, 0),
                    ComposeColor(0, 188, 0), ComposeColor(0, 184, 0), ComposeColor(0, 180, 0)},
                   0}, // 200 - 63 * 4 floors at 0
        ShadesCase{"Black", 0, 0, 0, std::vector<PackedColor>(6, 0), 0},
        ShadesCase{"Red", 255, 0, 0, {255, 251, 247, 243, 239, 235}, ComposeColor(3, 0, 0)},
        ShadesCase{"White",
                   255,
                   255,
                   255,
                   {ComposeColor(255, 255, 255), ComposeColor(251, 251, 251)},
                   ComposeColor(3, 3, 3)}),
    [](const testing::TestParamInfo<ShadesCase>& info) { return std::string(info.param.name); });

TEST(GradientBandsTest, RectanglesOfTheMainWindowSurface) {
    const auto bands = GradientBands(kHeight, kWidth, 1, 2, 3);
    // A thin first band (0.75 rounds to 1), then bands of 3 (1440 / 512 = 2.8125 rounds to 3).
    EXPECT_EQ(bands[0].top, 0);
    EXPECT_EQ(bands[0].bottom, 1);
    // Every band after the first starts where the one above it ended and is 3 high, so band 63
    // runs from 1 + 3 * 62 = 187 to 190.
    for (int i = 1; i < GradientBandCount; ++i) {
        const GradientBand& band = bands[static_cast<std::size_t>(i)];
        EXPECT_EQ(band.top, 1 + 3 * (i - 1)) << i;
        EXPECT_EQ(band.bottom, band.top + 3) << i;
    }
    EXPECT_EQ(bands[1].top, 1);
    EXPECT_EQ(bands[1].bottom, 4);
    EXPECT_EQ(bands[5].top, 13);
    EXPECT_EQ(bands[5].bottom, 16);
    EXPECT_EQ(bands[63].top, 187);
    EXPECT_EQ(bands[63].bottom, 190);
    // Every band spans the full width, from 0 to kWidth.
    for (const GradientBand& band : bands) {
        EXPECT_EQ(band.left, 0);
        EXPECT_EQ(band.right, kWidth);
    }
}

TEST(GradientBandsTest, StepRoundsHalvesToEven) {
    struct Case {
        double height;
        double firstBottom;
        double step;
    };
    // These heights make the step or the first band's height land on an exact half, so they show
    // whether rounding goes to the even neighbour.
    const Case cases[] = {
        {1280, 0, 2},  // 2.5 rounds to 2; 0.5 rounds to 0: the first band is a line
        {1792, 1, 4},  // 3.5 rounds to 4; 1.0
        {2560, 1, 5},  // 1.25 rounds to 1
        {3584, 2, 7},  // 1.75 rounds to 2
        {5120, 2, 10}, // 2.5 rounds to 2
        {0, 0, 0},     // no height: every band is the line y = 0
    };
    for (const Case& c : cases) {
        const auto bands = GradientBands(c.height, 100, 0, 0, 0);
        EXPECT_EQ(bands[0].bottom, c.firstBottom) << c.height;
        EXPECT_EQ(bands[1].top, c.firstBottom) << c.height;
        EXPECT_EQ(bands[1].bottom, c.firstBottom + c.step) << c.height;
        // Bands follow each other without gaps, so band 63 ends 63 steps below the first band's
        // bottom: for 1792 that is 1 + 63 * 4 = 253.
        EXPECT_EQ(bands[63].bottom, c.firstBottom + 63 * c.step) << c.height;
    }
}

} // namespace
} // namespace korvell
