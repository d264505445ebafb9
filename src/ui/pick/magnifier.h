#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>

class QPainter;

namespace korvell {

// The enlarged square of desktop pixels that follows the pointer while picking, with a pixel
// grid, the centre pixel outlined, and below it the centre pixel's code beside a swatch.
class Magnifier {
public:
    // The enlargements the wheel steps through: logical pixels a desktop pixel is drawn as.
    static constexpr std::array<int, 8> kCellSizes{4, 6, 8, 10, 12, 16, 20, 28};
    static constexpr int kDefaultLevel = 3;
    // About this wide and high, whatever the enlargement.
    static constexpr int kSquareSide = 170;
    static constexpr int kCaptionHeight = 26;
    // How far the magnifier keeps from the pointer.
    static constexpr int kGap = 16;

    int CellSize() const { return kCellSizes[static_cast<std::size_t>(m_level)]; }
    // Desktop pixels across the square: odd, so that one of them is the centre.
    int Cells() const;
    // One wheel step: positive enlarges. Returns whether the enlargement changed.
    bool Step(int steps);

    // The magnifier's whole rectangle (square and caption) for a pointer at `pointer` in an area
    // `area` (both in the same logical coordinates): below and right of the pointer, flipped to
    // the other side of it where it would leave the area, and kept inside the area.
    QRect Place(QPoint pointer, const QRect& area) const;
    QSize Size() const;

    // Draws the magnifier into `box` (from Place): the pixels of `desktop` around `centre` (a
    // pixel of `desktop`; pixels outside it are drawn black), the code `code` of the centre
    // pixel and its colour `colour`.
    void Paint(QPainter& painter, const QRect& box, const QImage& desktop, QPoint centre,
               const QString& code, QColor colour) const;

    // Where the code goes in a magnifier drawn into `box`.
    QRect CodeArea(const QRect& box) const;
    // The font the code is written in within `area`: `base` where the code fits on one line,
    // otherwise the largest size down from it at which the code fits, broken at blanks onto
    // more lines where that needs (a CSS code is longer than the narrowest caption).
    static QFont CodeFont(const QFont& base, const QRect& area, const QString& code);
    static constexpr int kCodeFlags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap;

private:
    const QImage& Grid() const;

    int m_level = kDefaultLevel;
    mutable QImage m_grid; // the grid of the enlargement m_gridCell
    mutable int m_gridCell = 0;
};

} // namespace korvell
