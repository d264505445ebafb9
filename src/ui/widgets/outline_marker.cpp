/*
 * Draws each stored outline as the widget's rectangle shrunk by its inset margins, in list order,
 * and gives the two marker kinds their pens and insets.
 */
#include "ui/widgets/outline_marker.h"

#include <QPainter>

namespace korvell {

OutlineMarker::OutlineMarker(std::vector<Outline> outlines, QWidget* parent)
    : QWidget(parent), m_outlines(std::move(outlines)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void OutlineMarker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const Outline& outline : m_outlines) {
        painter.setPen(outline.pen);
        painter.drawRect(QRectF(rect()) - outline.inset);
    }
}

MarkerShape::MarkerShape(QWidget* parent)
    : OutlineMarker({{QPen(QColor(0x80, 0x80, 0x80)), QMarginsF(0, 0, 1, 1)}}, parent) {}

CellMarker::CellMarker(QWidget* parent)
    : OutlineMarker({{QPen(Qt::black, 2), QMarginsF(1, 1, 1, 1)},
                     {QPen(Qt::white, 2), QMarginsF(3, 3, 3, 3)}},
                    parent) {
    hide();
}

} // namespace korvell
