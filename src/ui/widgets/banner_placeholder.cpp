/*
 * Paints the main window's banner into a new image of the banner size. It draws a vertical
 * gradient with a rule along the bottom, a fan of four loops, the title with a small mark after it
 * and a tagline. It also draws a dark rounded button placed on the help constants, so the help
 * link laid over it lines up.
 */
#include "ui/widgets/banner_placeholder.h"

#include "platform/fonts.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace korvell {

QImage BannerPlaceholder() {
    QImage image(kBannerWidth, kBannerHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, kBannerHeight);
    sky.setColorAt(0.0, QColor(255, 255, 255));
    sky.setColorAt(1.0, QColor(226, 234, 246));
    painter.fillRect(image.rect(), sky);
    painter.setPen(QColor(170, 184, 210));
    painter.drawLine(0, kBannerHeight - 1, kBannerWidth, kBannerHeight - 1);

    // Logo: a fan of four loops.
    const QColor loops[] = {QColor(245, 140, 20), QColor(40, 170, 60), QColor(40, 100, 220),
                            QColor(200, 40, 170)};
    // The fan is drawn about a shared centre at (30, 34). Saving and restoring around each loop
    // keeps one loop's rotation from adding to the next.
    painter.save();
    painter.translate(30, 34);
    for (int i = 0; i < 4; ++i) {
        painter.save();
        // The angles are -60, -20, 20 and 60 degrees, so the loops spread evenly about the
        // vertical; each ellipse rests its base on the centre.
        painter.rotate(-60 + 40 * i);
        painter.setPen(QPen(loops[i], 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(-6, -24, 12, 24));
        painter.restore();
    }
    painter.restore();

    QFont title = LayoutFont(kVerdanaFamily, 22, true);
    painter.setFont(title);
    painter.setPen(QColor(30, 50, 110));
    const QString titleText = QStringLiteral("Korvell Color Picker");
    painter.drawText(QPointF(64, 30), titleText);
    // The mark starts 6 pixels past the title's measured width and sits higher (y 16 against 30),
    // so it follows the title at any font width.
    const qreal titleEnd = 64 + QFontMetricsF(title).horizontalAdvance(titleText);
    QFont version = LayoutFont(kVerdanaFamily, 11, true);
    painter.setFont(version);
    painter.setPen(QColor(245, 140, 20));
    painter.drawText(QPointF(titleEnd + 6, 16), QStringLiteral("v1.0"));

    QFont tagline = LayoutFont(kVerdanaFamily, 11, false);
    painter.setFont(tagline);
    painter.setPen(QColor(80, 90, 110));
    painter.drawText(QPointF(66, 50),
                     QStringLiteral("Pick any color on your screen and get its code value."));

    // The dark "Need Help ?" button.
    const QRectF help(kBannerHelpLeft + 0.5, kBannerHelpTop + 0.5, kBannerHelpWidth - 1,
                      kBannerHelpHeight - 1);
    // The help rectangle is inset by half a pixel, so its 1-pixel outline falls on whole pixels:
    // left 640.5, right 736.5.
    QLinearGradient dark(0, help.top(), 0, help.bottom());
    dark.setColorAt(0.0, QColor(90, 96, 110));
    dark.setColorAt(1.0, QColor(34, 38, 48));
    painter.setBrush(dark);
    painter.setPen(QColor(20, 22, 28));
    QPainterPath button;
    button.addRoundedRect(help, 5, 5);
    painter.drawPath(button);
    painter.setFont(LayoutFont(kVerdanaFamily, 11, true));
    painter.setPen(QColor(255, 255, 255));
    painter.drawText(help, Qt::AlignCenter, QStringLiteral("Need Help ?"));
    painter.end();
    return image;
}

} // namespace korvell
