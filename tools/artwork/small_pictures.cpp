#include "artwork.h"

#include <QLinearGradient>
#include <QPainter>

namespace korvell::artwork {

namespace {

// A square picture of `size` of its own pixels, with pixelRatio device pixels to each.
QImage Transparent(int size, int pixelRatio = 1) {
    QImage image(size * pixelRatio, size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    return image;
}

// Sky, sun and two hills inside `inner`, for the two framed-landscape pictures.
void DrawLandscape(QPainter& painter, const QRect& inner) {
    QLinearGradient sky(0, inner.top(), 0, inner.bottom());
    sky.setColorAt(0.0, QColor(58, 132, 224));
    sky.setColorAt(1.0, QColor(170, 214, 250));
    painter.fillRect(inner, sky);
    painter.save();
    painter.setClipRect(inner);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 214, 64));
    painter.drawEllipse(QPointF(inner.right() - 2.5, inner.top() + 3), 1.8, 1.8);
    painter.setBrush(QColor(96, 176, 64));
    painter.drawEllipse(QRectF(inner.left() - 6, inner.bottom() - 5.5, 14, 12));
    painter.setBrush(QColor(46, 132, 50));
    painter.drawEllipse(QRectF(inner.left() + 2, inner.bottom() - 3.5, 16, 12));
    painter.restore();
}

} // namespace

QImage ProgramIcon1() {
    // 24 bits, no alpha: the picture fills its 16 x 16 square.
    QImage image(16, 16, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 16, 16, QColor(92, 58, 24));   // outer edge of the frame
    painter.fillRect(1, 1, 14, 14, QColor(214, 162, 66)); // gilded moulding
    painter.fillRect(2, 2, 12, 12, QColor(128, 86, 36));  // inner edge
    DrawLandscape(painter, QRect(3, 3, 10, 10));
    painter.end();
    return image;
}

QImage LandscapePicture(int pixelRatio) {
    QImage image = Transparent(16, pixelRatio);
    QPainter painter(&image);
    painter.fillRect(0, 1, 16, 14, QColor(110, 72, 34));
    painter.fillRect(1, 2, 14, 12, QColor(236, 226, 204));
    DrawLandscape(painter, QRect(2, 3, 12, 10));
    painter.end();
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage CrossHairPicture(int pixelRatio) {
    QImage image = Transparent(16, pixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor dark(122, 86, 8);
    const QColor gold(214, 160, 36);
    const QPointF centre(8, 8);
    // Ring: a dark rim with a bright gold core.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(dark, 2.6));
    painter.drawEllipse(centre, 4.6, 4.6);
    painter.setPen(QPen(gold, 1.2));
    painter.drawEllipse(centre, 4.6, 4.6);
    // Tick marks, pixel-aligned so they stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(7, 0, 2, 3, dark);
    painter.fillRect(7, 13, 2, 3, dark);
    painter.fillRect(0, 7, 3, 2, dark);
    painter.fillRect(13, 7, 3, 2, dark);
    painter.fillRect(7, 7, 2, 2, dark);
    painter.end();
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage HandCursor() {
    // A pointing hand, index finger up; its tip is the hot spot (13, 5).
    QPainterPath hand;
    hand.setFillRule(Qt::WindingFill);
    hand.addRoundedRect(QRectF(10.5, 3.5, 5, 15), 2.5, 2.5);       // index finger
    hand.addRoundedRect(QRectF(15.5, 10.5, 4, 9), 2, 2);           // middle finger, folded
    hand.addRoundedRect(QRectF(19.5, 11.5, 4, 8), 2, 2);           // ring finger
    hand.addRoundedRect(QRectF(23.5, 12.5, 3.5, 7.5), 1.75, 1.75); // little finger
    hand.addRoundedRect(QRectF(10.5, 15.5, 16.5, 10), 3, 3);       // palm
    hand.addRoundedRect(QRectF(11.5, 22.5, 14, 6.5), 2, 2);        // heel of the hand
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(-2.5, -9, 5, 12), 2.5, 2.5);
    hand.addPath(QTransform().translate(11.5, 21).rotate(-42).map(thumb));
    hand = hand.simplified();

    QImage image = Transparent(32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(hand.translated(1, 1), QColor(0, 0, 0, 70)); // drop shadow
    painter.fillPath(hand, QColor(255, 255, 255));
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(hand);
    // Creases between the folded fingers.
    painter.drawLine(QPointF(15.5, 12), QPointF(15.5, 15));
    painter.drawLine(QPointF(19.5, 13), QPointF(19.5, 15.5));
    painter.drawLine(QPointF(23.5, 14), QPointF(23.5, 16));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace korvell::artwork
