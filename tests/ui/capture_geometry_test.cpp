/*
 * Checks how zoom option names map to zoom values and how the capture rectangle is sized and
 * placed around the pointer. The rectangle's width and height scale with the zoom: 590 x 66 at
 * zoom 100 and 118 x 13 at zoom 20. It is centred on the pointer and never clamped to the screen.
 * Halves round to the even neighbour, and an int overflow gives nullopt.
 */
#include "ui/capture/capture_geometry.h"

#include <gtest/gtest.h>

namespace korvell {
namespace {

TEST(ZoomTableTest, EachOptionSetsItsValue) {
    // "100%" (Option8) sets the same value as "150%"; the start value is that of "250%".
    const std::pair<const char*, int> expected[] = {
        {"Option1", 20},  {"Option2", 30},  {"Option3", 40},  {"Option4", 50},   {"Option5", 100},
        {"Option6", 120}, {"Option7", 140}, {"Option8", 140}, {"Option11", 300},
    };
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(ZoomValueOfOption(name), value) << name;
    }
    // Option9 has no entry, and lookup is case-sensitive, as "option1" fails.
    EXPECT_EQ(ZoomValueOfOption("Option9"), std::nullopt);
    EXPECT_EQ(ZoomValueOfOption("option1"), std::nullopt);
    EXPECT_EQ(kStartZoomValue, 100);
}

TEST(CaptureSourceRectTest, SizeAndPlaceForEveryZoomValue) {
    // Pointer at (960, 540); widths over 120, heights over 200, nearest with halves to even.
    struct Case {
        std::int16_t zoom;
        CaptureRect rect;
    };
    // At zoom 300 no rounding is needed: x = 960 - 885 = 75 and y = 540 - 99 = 441.
    const Case cases[] = {
        {20, {901, 534, 118, 13}},   // 118 x 13.2; 540 - 6.5 = 533.5 -> 534 (even)
        {30, {872, 530, 177, 20}},   // 177 x 19.8
        {40, {842, 527, 236, 26}},   // 236 x 26.4
        {50, {812, 524, 295, 33}},   // 295 x 33; 960 - 147.5 = 812.5 -> 812, 540 - 16.5 -> 524
        {100, {665, 507, 590, 66}},  // the start value
        {120, {606, 500, 708, 79}},  // 708 x 79.2; 540 - 39.5 = 500.5 -> 500
        {140, {547, 494, 826, 92}},  // 826 x 92.4
        {300, {75, 441, 1770, 198}}, // a reduction
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CaptureSourceRect(c.zoom, 960, 540), c.rect) << "zoom " << c.zoom;
    }
}

TEST(CaptureSourceRectTest, NeitherMovedNorClippedAtTheScreenEdges) {
    EXPECT_EQ(CaptureSourceRect(100, 0, 0), (CaptureRect{-295, -33, 590, 66}));
    EXPECT_EQ(CaptureSourceRect(300, 1919, 1079), (CaptureRect{1034, 980, 1770, 198}));
    // y = 3 - 6.5 = -3.5, which rounds to the even -4, and x = -5000 - 59 = -5059.
    EXPECT_EQ(CaptureSourceRect(20, -5000, 3), (CaptureRect{-5059, -4, 118, 13}));
}

TEST(CaptureSourceRectTest, HalvesOfTheCornerGoToTheEvenNeighbour) {
    // 118 / 2 = 59 and 13 / 2 = 6.5: y = 10.5 -> 10 and 11.5 -> 12.
    EXPECT_EQ(CaptureSourceRect(20, 100, 17)->y, 10);
    EXPECT_EQ(CaptureSourceRect(20, 100, 18)->y, 12);
}

TEST(CaptureSourceRectTest, OverflowIsAFailureNotAWrongRectangle) {
    // x = INT_MIN - 885 would fall below int's range.
    EXPECT_EQ(CaptureSourceRect(300, -2147483647 - 1, 0), std::nullopt);
}

} // namespace
} // namespace korvell
