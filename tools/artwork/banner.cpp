#include "artwork.h"

#include <QPainter>
#include <QRadialGradient>

namespace korvell::artwork {

namespace {

// A tab with a square top (it hangs from the edge) and rounded lower corners.
QPainterPath TabShape(const QRectF& tab, qreal radius) {
    QPainterPath rounded;
    rounded.addRoundedRect(tab.adjusted(0, -2 * radius, 0, 0), radius, radius);
    QPainterPath clip;
    clip.addRect(tab);
    return rounded.intersected(clip);
}

// The dark tab hanging from the top edge, under the main window's invisible help link. It covers
// exactly the link's rectangle: its outline is drawn inside it.
void DrawHelpTab(QPainter& painter) {
    const QRectF tab(kHelpLeft, kHelpTop, kHelpWidth, kHelpHeight);
    const QPainterPath shape = TabShape(tab, 6);

    QLinearGradient fill(0, tab.top(), 0, tab.bottom());
    fill.setColorAt(0.0, QColor(36, 42, 58));
    fill.setColorAt(1.0, QColor(58, 66, 88));
    painter.fillPath(shape, fill);
    painter.setPen(QPen(QColor(18, 22, 32), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(TabShape(tab.adjusted(0.5, -1, -0.5, -0.5), 5.5));

    // A thin line of the logo colours along the tab's lower edge.
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(QRectF(tab.left(), tab.bottom() - 2.5, tab.width(), 1.5),
                     LogoColourRun(tab.left() + 6, tab.right() - 6));
    painter.restore();

    const TextStyle style{Face::Bold, 12};
    const QString text = QStringLiteral("Need Help ?");
    const qreal width = TextWidth(text, style);
    painter.fillPath(TextPath(text, style, QPointF(tab.center().x() - width / 2, tab.top() + 16)),
                     QColor(255, 255, 255));
}

} // namespace

QImage Banner(const QString& version, bool withHelpButton, int pixelRatio) {
    QImage image(kBannerWidth * pixelRatio, kBannerHeight * pixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio); // the painter draws in the banner's own pixels
    const QRect whole(0, 0, kBannerWidth, kBannerHeight);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient ground(0, 0, 0, kBannerHeight);
    ground.setColorAt(0.0, QColor(255, 255, 255));
    ground.setColorAt(1.0, QColor(233, 239, 248));
    painter.fillRect(whole, ground);

    // A faint glow of the logo colours towards the right, and big loops fading into it.
    const struct {
        QPointF centre;
        qreal radius;
        QColor colour;
    } glows[] = {{{560, 70}, 150, kBlue},
                 {{700, -10}, 130, kMagenta},
                 {{840, 60}, 150, kOrange},
                 {{460, -20}, 110, kGreen}};
    for (const auto& glow : glows) {
        QRadialGradient gradient(glow.centre, glow.radius);
        QColor inner = glow.colour;
        inner.setAlphaF(0.10f);
        QColor outer = glow.colour;
        outer.setAlphaF(0.0f);
        gradient.setColorAt(0.0, inner);
        gradient.setColorAt(1.0, outer);
        painter.fillRect(whole, gradient);
    }
    painter.setOpacity(0.13);
    painter.drawImage(QRectF(776, -46, 150, 150), LoopsImage(300, LogoStyle::Large));
    painter.setOpacity(1.0);

    // Bottom rule in the logo colours.
    painter.fillRect(QRectF(0, kBannerHeight - 3, kBannerWidth, 3), LogoColourRun(0, kBannerWidth));

    painter.drawImage(QRectF(8, 5, 50, 50), LogoImage(50 * pixelRatio));

    const TextStyle titleStyle{Face::Black, 25};
    const QString title = QStringLiteral("Korvell Color Picker");
    const QPointF titleAt(66, 30);
    painter.fillPath(TextPath(title, titleStyle, titleAt), kInk);

    // The version mark: a small pill riding on the title's cap height.
    const TextStyle markStyle{Face::Bold, 11};
    const QString mark = QStringLiteral("v") + ShortVersion(version);
    const qreal markWidth = TextWidth(mark, markStyle);
    const QRectF pill(titleAt.x() + TextWidth(title, titleStyle) + 7, 9, markWidth + 12, 15);
    QPainterPath pillShape;
    pillShape.addRoundedRect(pill, 7.5, 7.5);
    painter.fillPath(pillShape, kOrange);
    painter.fillPath(TextPath(mark, markStyle, QPointF(pill.left() + 6, pill.top() + 11.5)),
                     QColor(255, 255, 255));

    painter.fillPath(
        TextPath(QStringLiteral("Pick any color on your screen, fine-tune it, copy its code."),
                 {Face::Regular, 12.5}, QPointF(67, 49)),
        QColor(84, 96, 122));

    if (withHelpButton) {
        DrawHelpTab(painter);
    }
    painter.end();
    image.setDevicePixelRatio(1);
    return image;
}

} // namespace korvell::artwork
