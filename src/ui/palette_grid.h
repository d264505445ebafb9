#pragma once

#include "colour/colour.h"
#include "palette/pallet_record.h"

#include <QObject>
#include <QPointF>
#include <QWidget>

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

// Keyboard access to a palette grid: the grid takes the focus with Tab (a press on it leaves the
// focus where it was), the arrow keys, Home and End move a cell cursor over the visible cells,
// and Enter or Space chooses the cell, as a left press at its centre would. A marker, when
// given, is moved onto the cursor's cell and shown while the grid has the focus. Assistive
// technology hears the cell and the colour it shows.
class PalletGridKeys : public QObject {
    Q_OBJECT
public:
    static constexpr int VisibleColumns = 8;
    static constexpr int VisibleRows = 4;

    explicit PalletGridKeys(PictureSurface& grid, QWidget* marker = nullptr);

    int Column() const { return m_column; }
    int Row() const { return m_row; }
    // Moves the cursor, kept on the visible cells; CellChanged only for a real move and when
    // asked for.
    void SetCell(int column, int row, bool notify = true);
    // The centre of a cell in grid pixels.
    static QPointF CellCentre(int column, int row);
    // "Column 3, row 2: red 12, green 34, blue 56 (#0C2238)", counted from 1.
    QString DescribeCell() const;

signals:
    void CellChanged(int column, int row);
    void CellChosen(int column, int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceMarker();

    PictureSurface& m_grid;
    QWidget* m_marker;
    int m_column = 0;
    int m_row = 0;
};

} // namespace korvell
