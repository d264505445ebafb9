/*
 * Turns palette entries into the colours a grid shows and paints a palette record onto a grid
 * surface, one cell at a time, by colouring a swatch surface and copying its square across.
 * PalletGridKeys watches the grid's events to keep a cell cursor, moves an optional marker widget
 * onto that cell, describes the cell to assistive technology, and emits CellChanged on moves and
 * CellChosen on Enter or Space.
 */
#include "ui/palette_grid.h"

#include "platform/system_colours.h"
#include "ui/accessibility/accessible_controls.h"
#include "ui/widgets/picture_surface.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace korvell {

PackedColor ShownPalletColour(PackedColor entry, const SystemColours* systemColours) {
    // A negative entry has bit 31 set; its low three bytes are the key looked up, e.g. 0x80000005
    // looks up 5. Without a lookup it is masked like any other entry.
    if (entry < 0 && systemColours != nullptr) {
        return systemColours->Lookup(static_cast<std::uint32_t>(entry) & 0x00FFFFFF) & 0x00FFFFFF;
    }
    return entry & 0x00FFFFFF;
}

void CopySwatch(PictureSurface& swatch, PictureSurface& grid, int x, int y) {
    const QImage square = swatch.Image().copy(0, 0, PalletCellSize, PalletCellSize);
    QPainter painter(&grid.MutableImage());
    // Source mode replaces the grid's pixels outright instead of blending the swatch over them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(x, y, square);
}

void DrawPallet(PictureSurface& grid, PictureSurface& swatch, const PalletRecord& pallet,
                const SystemColours* systemColours) {
    const QSize inner = grid.InnerSize();
    // A grid wider or taller than the record's 9 x 5 cells gets the record's cells only.
    const int lastColumn = std::min(inner.width() / PalletCellSize, PalletRecord::Columns - 1);
    // Worked case: an inner size of 100 x 70 gives last column 3 and last row 2, so the cells at x
    // 96 and y 64 are painted partly.
    const int lastRow = std::min(inner.height() / PalletCellSize, PalletRecord::Rows - 1);
    for (int c = 0; c <= lastColumn; ++c) {
        for (int r = 0; r <= lastRow; ++r) {
            swatch.SetBackColor(ShownPalletColour(pallet.At(c, r), systemColours));
            CopySwatch(swatch, grid, PalletCellSize * c, PalletCellSize * r);
        }
    }
    // Refreshed once after all cells, since CopySwatch leaves the refresh to its caller.
    grid.ImageChanged();
}

PalletGridKeys::PalletGridKeys(PictureSurface& grid, QWidget* marker)
    : QObject(&grid), m_grid(grid), m_marker(marker) {
    // Tab focus only, so a mouse press does not move the focus onto the grid.
    m_grid.setFocusPolicy(Qt::TabFocus);
    m_grid.installEventFilter(this);
    m_grid.SetDescriber([this] { return DescribeCell(); });
}

// Column 2, row 1 gives (80, 48).
QPointF PalletGridKeys::CellCentre(int column, int row) {
    return QPointF(PalletCellSize * column + PalletCellSize / 2,
                   PalletCellSize * row + PalletCellSize / 2);
}

QString PalletGridKeys::DescribeCell() const {
    const QPointF centre = CellCentre(m_column, m_row);
    const QPoint pixel(static_cast<int>(centre.x()), static_cast<int>(centre.y()));
    const QImage image = m_grid.Image();
    const PackedColor shown =
        image.valid(pixel) ? m_grid.Point(centre.x(), centre.y()) : m_grid.BackColor();
    return QStringLiteral("Column %1, row %2: %3")
        .arg(m_column + 1)
        .arg(m_row + 1)
        .arg(SpokenColour(shown));
}

void PalletGridKeys::SetCell(int column, int row, bool notify) {
    column = std::clamp(column, 0, VisibleColumns - 1);
    row = std::clamp(row, 0, VisibleRows - 1);
    // Clamping first means a press of Left at column 0 changes nothing: no marker move, no
    // accessibility event, no signal.
    if (column == m_column && row == m_row) {
        return;
    }
    m_column = column;
    m_row = row;
    PlaceMarker();
    // The event is built only while assistive technology listens; DescriptionChanged makes it
    // fetch DescribeCell again.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(&m_grid, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
    if (notify) {
        emit CellChanged(m_column, m_row);
    }
}

void PalletGridKeys::PlaceMarker() {
    if (m_marker != nullptr) {
        m_marker->move(PalletCellSize * m_column, PalletCellSize * m_row);
    }
}

bool PalletGridKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_grid) {
        return false;
    }
    switch (event->type()) {
    case QEvent::FocusIn:
        if (m_marker != nullptr) {
            PlaceMarker();
            m_marker->show();
            m_marker->raise();
        }
        // Returning false lets the grid handle its focus change as usual.
        return false;
    case QEvent::FocusOut:
        if (m_marker != nullptr) {
            m_marker->hide();
        }
        return false;
    case QEvent::KeyPress:
        break;
    default:
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is ignored so that the number pad's arrows and Enter work; any other
    // modifier passes the key on untouched.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    switch (key->key()) {
    case Qt::Key_Left:
        SetCell(m_column - 1, m_row);
        return true;
    case Qt::Key_Right:
        SetCell(m_column + 1, m_row);
        return true;
    case Qt::Key_Up:
        SetCell(m_column, m_row - 1);
        return true;
    case Qt::Key_Down:
        SetCell(m_column, m_row + 1);
        return true;
    case Qt::Key_Home:
        SetCell(0, m_row);
        return true;
    case Qt::Key_End:
        SetCell(VisibleColumns - 1, m_row);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A held key chooses once, but its repeats are still consumed.
        if (!key->isAutoRepeat()) {
            emit CellChosen(m_column, m_row);
        }
        return true;
    default:
        // Keys such as Tab and Esc go on to the grid and its window.
        return false;
    }
}

} // namespace korvell
