/*
 * Draws the two 16 by 16 button icons on transparent pixmaps: a gold ring with four ticks, and a
 * framed landscape.
 */
#include "ui/widgets/button_icons.h"

#include <QPainter>
#include <QPixmap>

namespace korvell {

QIcon CrossHairIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor gold(184, 134, 11);
    painter.setPen(QPen(gold, 1.6));
    painter.drawEllipse(QRectF(3.5, 3.5, 9, 9));
    painter.setPen(QPen(gold, 1.2));
    // Each tick runs from 0.5 to 4.5 from an edge and overlaps the ring, which starts at 3.5, so
    // all four ticks join it around the centre at 8.
    painter.drawLine(QPointF(8, 0.5), QPointF(8, 4.5));
    painter.drawLine(QPointF(8, 11.5), QPointF(8, 15.5));
    painter.drawLine(QPointF(0.5, 8), QPointF(4.5, 8));
    painter.drawLine(QPointF(11.5, 8), QPointF(15.5, 8));
    painter.end();
    return QIcon(pixmap);
}

QIcon LandscapeIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The sky fills x 1 to 14 and y 2 to 13, just inside the frame drawn later.
    painter.fillRect(1, 2, 14, 12, QColor(96, 160, 232));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(56, 160, 56));
    // The hill's ellipse spills past both sides and the bottom, so only its top arc shows.
    painter.drawEllipse(QRectF(-2, 8, 20, 12));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QColor(90, 60, 30));
    painter.drawRect(0, 1, 15, 13);
    painter.fillRect(0, 15, 16, 1, Qt::transparent);
    painter.end();
    return QIcon(pixmap);
}

} // namespace korvell
