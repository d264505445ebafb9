#pragma once

#include "colour/colour.h"
#include "palette/pallet_record.h"

namespace korvell {

class PictureSurface;
class SystemColours;

// A palette grid shows entry (c, r) as the 32 x 32 pixel square whose top-left pixel is
// (32 c, 32 r); the grids are 256 x 128, so columns 0-7 and rows 0-3 are visible.
inline constexpr int PalletCellSize = 32;

// The colour a grid shows for an entry: a system colour reference (bit 31) as that system
// colour when a lookup is given, anything else by its low three bytes.
PackedColor ShownPalletColour(PackedColor entry, const SystemColours* systemColours);

// Copies the swatch's top-left 32 x 32 pixels onto the grid with their top-left at (x, y),
// clipped to the grid. The grid is not refreshed.
void CopySwatch(PictureSurface& swatch, PictureSurface& grid, int x, int y);

// Paints the palette onto the grid surface, cell by cell through the swatch (its back colour
// set to the entry, its square copied onto the grid), column by column and top to bottom, over
// every cell the grid's inner size reaches into; then refreshes the grid.
void DrawPallet(PictureSurface& grid, PictureSurface& swatch, const PalletRecord& pallet,
                const SystemColours* systemColours = nullptr);

} // namespace korvell
