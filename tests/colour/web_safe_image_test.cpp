#include "colour/web_safe_image.h"

#include "colour/colour.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

namespace korvell {
namespace {

// The container's walk, one pixel at a time: the 0xffRRGGBB pixel read as a packed colour value,
// stored in the pick register and split, and the three web-safe levels composed and written back.
std::uint32_t ReferenceWalk(PickRegister& reg, std::uint32_t pixel) {
    const int red = (pixel >> 16) & 0xff;
    const int green = (pixel >> 8) & 0xff;
    const int blue = pixel & 0xff;
    reg.PickedColor = ComposeColor(red, green, blue);
    reg.SplitColor([](std::uint32_t) { return PackedColor{0}; });
    const PackedColor safe = ComposeColor(
        WebSafeLevel(reg.PickedRed), WebSafeLevel(reg.PickedGreen), WebSafeLevel(reg.PickedBlue));
    const auto packed = static_cast<std::uint32_t>(safe);
    return 0xff000000u | (packed & 0xff) << 16 | (packed & 0xff00) | (packed >> 16 & 0xff);
}

PickRegister& Register() {
    static PickRegister shared;
    return shared;
}

// Every one of the 2^24 colours, converted in blocks, against the pixel-by-pixel walk.
TEST(ConvertToWebSafeTest, EqualsThePickRegisterWalkForEveryColour) {
    PickRegister reg;
    std::vector<std::uint32_t> block(1 << 16);
    for (std::uint32_t blue = 0; blue < 256; ++blue) {
        for (std::uint32_t i = 0; i < block.size(); ++i) {
            block[i] = 0xff000000u | i << 8 | blue; // red and green from i
        }
        ConvertToWebSafe(block);
        for (std::uint32_t i = 0; i < block.size(); ++i) {
            const std::uint32_t pixel = 0xff000000u | i << 8 | blue;
            const std::uint32_t expected = ReferenceWalk(reg, pixel);
            ASSERT_EQ(block[i], expected) << std::hex << "pixel " << pixel;
            ASSERT_EQ(WebSafePixel(pixel), expected) << std::hex << "pixel " << pixel;
        }
    }
}

TEST(ConvertToWebSafeTest, EveryChannelLandsOnTheWebSafeSet) {
    std::vector<std::uint32_t> pixels;
    for (std::uint32_t v = 0; v < 256; ++v) {
        pixels.push_back(0xff000000u | v << 16 | (255 - v) << 8 | (v * 7 % 256));
    }
    ConvertToWebSafe(pixels);
    for (const std::uint32_t pixel : pixels) {
        for (const int shift : {0, 8, 16}) {
            EXPECT_EQ(((pixel >> shift) & 0xff) % 51, 0u) << std::hex << pixel;
        }
    }
}

TEST(ConvertToWebSafeTest, ThresholdsPerChannelAndTopByteKept) {
    const struct {
        std::uint32_t channel;
        std::uint32_t level;
    } cases[] = {{0, 0},     {26, 0},    {27, 51},   {51, 51},   {76, 51},   {77, 102}, {127, 102},
                 {128, 153}, {178, 153}, {179, 204}, {229, 204}, {230, 255}, {255, 255}};
    for (const auto& c : cases) {
        for (const int shift : {0, 8, 16}) {
            const std::uint32_t top = shift == 8 ? 0x00000000u : 0x80000000u;
            EXPECT_EQ(WebSafePixel(top | c.channel << shift), top | c.level << shift)
                << "channel " << c.channel << " at bit " << shift;
        }
    }
}

// Buffers of every length up to a few vector widths, at every offset, with all kinds of top
// byte: the wide path and the pixels left over for the narrow one agree, and the top byte stays.
TEST(ConvertToWebSafeTest, AnyLengthAndOffsetKeepsTheTopByte) {
    std::vector<std::uint32_t> source(64);
    std::uint32_t seed = 99;
    for (auto& pixel : source) {
        seed = seed * 1664525u + 1013904223u;
        pixel = seed;
    }
    for (std::size_t offset = 0; offset < 8; ++offset) {
        for (std::size_t length = 0; offset + length <= source.size(); ++length) {
            std::vector<std::uint32_t> pixels = source;
            ConvertToWebSafe(std::span(pixels).subspan(offset, length));
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                const bool inside = i >= offset && i < offset + length;
                const std::uint32_t was = source[i];
                const std::uint32_t expected =
                    inside ? (was & 0xff000000u) | (ReferenceWalk(Register(), was) & 0x00ffffffu)
                           : was;
                ASSERT_EQ(pixels[i], expected)
                    << "offset " << offset << " length " << length << " pixel " << i;
            }
        }
    }
}

TEST(ConvertToWebSafeTest, EmptyBufferIsFine) {
    ConvertToWebSafe({});
}

} // namespace
} // namespace korvell
