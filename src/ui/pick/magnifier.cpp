#include "ui/pick/magnifier.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace korvell {

int Magnifier::Cells() const {
    const int cells = kSquareSide / CellSize();
    return cells % 2 == 1 ? cells : cells - 1;
}

bool Magnifier::Step(int steps) {
    const int last = static_cast<int>(kCellSizes.size()) - 1;
    const int level = std::clamp(m_level + steps, 0, last);
    if (level == m_level) {
        return false;
    }
    m_level = level;
    return true;
}

QSize Magnifier::Size() const {
    const int side = Cells() * CellSize() + 2; // the frame around the cells
    return {side, side + kCaptionHeight};
}

QRect Magnifier::Place(QPoint pointer, const QRect& area) const {
    const QSize size = Size();
    int left = pointer.x() + kGap;
    if (left + size.width() > area.right() + 1) {
        left = pointer.x() - kGap - size.width();
    }
    int top = pointer.y() + kGap;
    if (top + size.height() > area.bottom() + 1) {
        top = pointer.y() - kGap - size.height();
    }
    // An area smaller than the magnifier keeps its top-left corner.
    left = std::max(area.left(), std::min(left, area.right() + 1 - size.width()));
    top = std::max(area.top(), std::min(top, area.bottom() + 1 - size.height()));
    return {QPoint(left, top), size};
}

// The grid over the cells, drawn once for each enlargement: a translucent line costs the raster
// engine about 70 us, a whole grid several milliseconds, one picture drawn over the cells 20 us.
const QImage& Magnifier::Grid() const {
    const int cells = Cells();
    const int cell = CellSize();
    if (m_gridCell != cell) {
        m_grid = QImage(cells * cell, cells * cell, QImage::Format_ARGB32_Premultiplied);
        m_grid.fill(Qt::transparent);
        const QColor line(128, 128, 128, 90);
        QPainter painter(&m_grid);
        for (int i = 1; i < cells; ++i) {
            painter.fillRect(QRect(i * cell, 0, 1, m_grid.height()), line);
            painter.fillRect(QRect(0, i * cell, m_grid.width(), 1), line);
        }
        m_gridCell = cell;
    }
    return m_grid;
}

namespace {

constexpr int kSwatchSide = Magnifier::kCaptionHeight - 8;
constexpr int kSmallestCodePixels = 7;

} // namespace

QRect Magnifier::CodeArea(const QRect& box) const {
    const int square = Cells() * CellSize();
    return QRect(box.left() + kSwatchSide + 10, box.top() + square + 2,
                 box.width() - kSwatchSide - 14, kCaptionHeight - 1);
}

QFont Magnifier::CodeFont(const QFont& base, const QRect& area, const QString& code) {
    QFont font = base;
    const auto fits = [&](const QFont& candidate) {
        const QRect needed = QFontMetrics(candidate).boundingRect(area, kCodeFlags, code);
        return needed.width() <= area.width() && needed.height() <= area.height();
    };
    if (fits(font)) {
        return font;
    }
    int pixels = QFontInfo(base).pixelSize();
    do {
        font.setPixelSize(--pixels);
    } while (pixels > kSmallestCodePixels && !fits(font));
    return font;
}

void Magnifier::Paint(QPainter& painter, const QRect& box, const QImage& desktop, QPoint centre,
                      const QString& code, QColor colour) const {
    const int cells = Cells();
    const int cell = CellSize();
    const int half = cells / 2;
    const QRect square(box.left() + 1, box.top() + 1, cells * cell, cells * cell);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.fillRect(box, Qt::black);
    // The desktop's pixels around the centre, each as one cell; what lies outside the picture
    // stays black.
    const QRect wanted(centre.x() - half, centre.y() - half, cells, cells);
    const QRect present = wanted.intersected(desktop.rect());
    if (!present.isEmpty()) {
        const QRect target(square.left() + (present.left() - wanted.left()) * cell,
                           square.top() + (present.top() - wanted.top()) * cell,
                           present.width() * cell, present.height() * cell);
        painter.drawImage(target, desktop, present);
    }
    // The grid, faint enough not to change how the colours look.
    if (cell >= 6) {
        painter.drawImage(square.topLeft(), Grid());
    }
    // The centre pixel, outlined in black and white so that it shows on any colour.
    const QRect middle(square.left() + half * cell, square.top() + half * cell, cell, cell);
    painter.setPen(Qt::black);
    painter.drawRect(middle.adjusted(-2, -2, 1, 1));
    painter.setPen(Qt::white);
    painter.drawRect(middle.adjusted(-1, -1, 0, 0));

    // The caption: a swatch of the centre colour and its code.
    const QRect caption(box.left(), square.bottom() + 2, box.width(), kCaptionHeight - 1);
    painter.fillRect(caption, QColor(32, 32, 32));
    const QRect swatch(caption.left() + 4, caption.top() + 4, kSwatchSide, kSwatchSide);
    painter.fillRect(swatch, colour);
    painter.setPen(Qt::white);
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    const QRect codeArea = CodeArea(box);
    painter.setFont(CodeFont(painter.font(), codeArea, code));
    painter.drawText(codeArea, kCodeFlags, code);
    painter.setPen(QColor(200, 200, 200));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace korvell
