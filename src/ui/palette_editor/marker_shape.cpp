/*
 * Builds a grey outlined marker that mouse events pass through.
 */
#include "ui/palette_editor/marker_shape.h"

#include <QPainter>

namespace korvell {

MarkerShape::MarkerShape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MarkerShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // Minus one keeps the outline's right and bottom edges inside the widget.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

} // namespace korvell
