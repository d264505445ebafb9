/*
 * A two-tone outline that ignores the mouse, takes no focus and starts hidden, so its owner places
 * and shows it.
 */
#include "ui/widgets/cell_marker.h"

#include <QPainter>

namespace korvell {

CellMarker::CellMarker(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void CellMarker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 2));
    // With 2-pixel pens, the black line is centred one pixel in and the white one three pixels in,
    // so the two lines touch without overlapping.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRect(QRectF(rect()).adjusted(3, 3, -3, -3));
}

} // namespace korvell
