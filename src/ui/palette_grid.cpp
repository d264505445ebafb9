#include "ui/palette_grid.h"

#include "platform/system_colours.h"
#include "ui/widgets/picture_surface.h"

#include <QPainter>

#include <algorithm>

namespace korvell {

PackedColor ShownPalletColour(PackedColor entry, const SystemColours* systemColours) {
    if (entry < 0 && systemColours != nullptr)
        return systemColours->Lookup(static_cast<std::uint32_t>(entry) & 0x00FFFFFF) & 0x00FFFFFF;
    return entry & 0x00FFFFFF;
}

void CopySwatch(PictureSurface& swatch, PictureSurface& grid, int x, int y) {
    const QImage square = swatch.Image().copy(0, 0, PalletCellSize, PalletCellSize);
    QPainter painter(&grid.MutableImage());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(x, y, square);
}

void DrawPallet(PictureSurface& grid, PictureSurface& swatch, const PalletRecord& pallet,
                const SystemColours* systemColours) {
    const QSize inner = grid.InnerSize();
    // A grid wider or taller than the record's 9 x 5 cells gets the record's cells only.
    const int lastColumn = std::min(inner.width() / PalletCellSize, PalletRecord::Columns - 1);
    const int lastRow = std::min(inner.height() / PalletCellSize, PalletRecord::Rows - 1);
    for (int c = 0; c <= lastColumn; ++c) {
        for (int r = 0; r <= lastRow; ++r) {
            swatch.SetBackColor(ShownPalletColour(pallet.At(c, r), systemColours));
            CopySwatch(swatch, grid, PalletCellSize * c, PalletCellSize * r);
        }
    }
    grid.ImageChanged();
}

} // namespace korvell
