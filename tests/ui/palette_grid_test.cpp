/*
 * Draws a palette table into picture surfaces and checks the pixels: each entry fills a 32-pixel
 * square, entries with the high bit set are resolved through a system colour lookup, and only the
 * table's 9 x 5 cells are drawn however large the surface is.
 */
#include "ui/palette_grid.h"

#include "palette_test_support.h"
#include "platform/system_colours.h"
#include "ui/widgets/picture_surface.h"

#include <gtest/gtest.h>

namespace korvell {
namespace {

class FixedSystemColours : public SystemColours {
public:
    PackedColor Lookup(std::uint32_t index) const override {
        // Only Highlight resolves to a colour; every other index gives 0.
        return index == SysColour::Highlight ? 0x00C06A31 : 0;
    }
};

struct Grid {
    explicit Grid(QSize size) {
        grid.resize(size);
        // This grey shows wherever no cell is drawn.
        grid.SetBackColor(0x00808080);
        swatch.resize(32, 32);
    }
    PictureSurface grid;
    PictureSurface swatch;
};

TEST(PaletteGridTest, EveryVisibleCellShowsItsEntryOverItsWholeSquare) {
    Grid g({256, 128});
    PalletRecord pallet;
    pallet.Colors = test::DistinctColours();
    DrawPallet(g.grid, g.swatch, pallet);
    // A 256 x 128 surface holds 8 columns by 4 rows of 32-pixel cells.
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 4; ++r) {
            for (const QPoint corner :
                 {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)}) {
                EXPECT_EQ(g.grid.Point(32 * c + corner.x(), 32 * r + corner.y()), pallet.At(c, r))
                    << c << "," << r;
            }
        }
    }
}

TEST(PaletteGridTest, SystemColourReferencesShowAsThatColour) {
    Grid g({256, 128});
    PalletRecord pallet;
    pallet.At(2, 1) = static_cast<std::int32_t>(0x80000000u | SysColour::Highlight);
    pallet.At(3, 1) = static_cast<std::int32_t>(0x80000000u | SysColour::Highlight);
    FixedSystemColours colours;
    DrawPallet(g.grid, g.swatch, pallet, &colours);
    // The point (70, 40) lies in column 70 / 32 = 2 and row 40 / 32 = 1, which is the first
    // reference.
    EXPECT_EQ(g.grid.Point(70, 40), 0x00C06A31);
    // With no lookup, the reference gives back its index.
    EXPECT_EQ(ShownPalletColour(pallet.At(3, 1), nullptr), SysColour::Highlight);
    // Without the high bit, the top byte is dropped.
    EXPECT_EQ(ShownPalletColour(0x01ABCDEF, &colours), 0x00ABCDEF);
}

TEST(PaletteGridTest, GridsLargerThanThePalletGetItsNineByFiveCellsOnly) {
    // Sizes at and beyond 288 x 160 would reach past the table's columns and rows.
    for (const QSize size : {QSize(288, 160), QSize(400, 300)}) {
        Grid g(size);
        PalletRecord pallet;
        pallet.Colors = test::DistinctColours();
        DrawPallet(g.grid, g.swatch, pallet);
        EXPECT_EQ(g.grid.Point(8 * 32 + 5, 4 * 32 + 5), pallet.At(8, 4));
        // The point (293, 5) lies past a 288-wide surface, where -1 is expected; on a 400-wide
        // surface it shows the grey background.
        EXPECT_EQ(g.grid.Point(9 * 32 + 5, 5), size.width() > 288 ? 0x00808080 : -1);
    }
}

} // namespace
} // namespace korvell
