/*
 * Draws the splash picture at a chosen pixel ratio. Splash creates an opaque image of kSplashWidth
 * × kSplashHeight splash pixels times the ratio, and all drawing after that is done in splash
 * pixels through the image's device pixel ratio. DrawBackground lays down the night gradient,
 * coloured lights, highlights, light trails and grain, and it ends and restarts the caller's
 * painter around the per-pixel grain pass. Splash then adds the version line, logo, title with its
 * version pill, tagline, hue swatches, the two badges drawn by DrawBadge and the notice bar; the
 * title and tagline go through DrawShadowedText.
 */
#include "artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace korvell::artwork {

namespace {

// Returns a copy of colour with its alpha replaced, so the caller's colour is untouched; alpha is
// a fraction from 0 to 1.
QColor WithAlpha(QColor colour, float alpha) {
    colour.setAlphaF(alpha);
    return colour;
}

// Deep night ground lit by large soft lights in the logo colours, out-of-focus highlights and a
// fine grain: the look of a photograph of coloured lights.
void DrawBackground(QPainter& painter, QImage& image) {
    const QRect whole(0, 0, kSplashWidth, kSplashHeight);
    QLinearGradient night(0, 0, kSplashWidth, kSplashHeight);
    night.setColorAt(0.0, QColor(16, 22, 58));
    night.setColorAt(0.55, QColor(26, 24, 72));
    night.setColorAt(1.0, QColor(44, 14, 58));
    painter.fillRect(whole, night);

    // Screen blending only brightens what lies below, so overlapping lights add up without
    // darkening the ground. It stays on through the highlights and trails and is reset to normal
    // blending after them.
    painter.setCompositionMode(QPainter::CompositionMode_Screen);
    const struct {
        QPointF centre;
        qreal radius;
        QColor colour;
        float strength;
    } lights[] = {
        {{450, 30}, 230, kOrange, 0.75f},           {{300, 150}, 230, kBlue, 0.55f},
        {{60, 270}, 210, kMagenta, 0.65f},          {{520, 280}, 190, kGreen, 0.45f},
        {{20, 0}, 170, QColor(0, 170, 200), 0.45f}, {{230, 300}, 150, kMagenta, 0.3f},
    };
    // Each light is a full-canvas radial gradient falling from its strength at the centre, to 35%
    // of it halfway out, to zero at the rim. For example, the first orange light at (450, 30) goes
    // from 0.75 to about 0.26 at 115 pixels and to 0 at 230.
    for (const auto& light : lights) {
        QRadialGradient gradient(light.centre, light.radius);
        gradient.setColorAt(0.0, WithAlpha(light.colour, light.strength));
        gradient.setColorAt(0.5, WithAlpha(light.colour, light.strength * 0.35f));
        gradient.setColorAt(1.0, WithAlpha(light.colour, 0.0f));
        painter.fillRect(whole, gradient);
    }

    // Out-of-focus highlights.
    Random random(0x4B6F7276656C6CULL);
    const QColor tints[] = {QColor(255, 255, 255), kOrange, kBlue, kMagenta, kGreen};
    // 46 highlights, each with a random centre up to 10 pixels beyond the edges, a radius of 3 to
    // 24, one of five tints and an alpha of 0.05 to 0.22. Each disc is fainter in its middle (70%
    // of the alpha) than at 82% of its radius, then fades to nothing at the edge.
    for (int i = 0; i < 46; ++i) {
        const QPointF centre(random.Uniform(-10, kSplashWidth + 10),
                             random.Uniform(-10, kSplashHeight + 10));
        const qreal radius = random.Uniform(3, 24);
        const QColor tint = tints[random.Next() % 5];
        const float alpha = static_cast<float>(random.Uniform(0.05, 0.22));
        QRadialGradient disc(centre, radius);
        disc.setColorAt(0.0, WithAlpha(tint.lighter(130), alpha * 0.7f));
        disc.setColorAt(0.82, WithAlpha(tint.lighter(130), alpha));
        disc.setColorAt(1.0, WithAlpha(tint, 0.0f));
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc);
        painter.drawEllipse(centre, radius, radius);
    }

    // Two sweeping light trails echoing the loops.
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 2; ++i) {
        QPainterPath trail;
        trail.moveTo(-20, 210 - 40 * i);
        trail.cubicTo(140, 120 - 30 * i, 330, 260 - 20 * i, 530, 90 - 50 * i);
        // Three strokes on one path, 14, 9 and 4 pixels wide, each at alpha 0.035. Under Screen
        // blending they stack, so the trail is brightest along its middle where all three overlap.
        for (int pass = 0; pass < 3; ++pass) {
            painter.setPen(QPen(WithAlpha(QColor(255, 255, 255), 0.035f), 14 - 5 * pass,
                                Qt::SolidLine, Qt::RoundCap));
            painter.drawPath(trail);
        }
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // Grain.
    painter.end();
    // The painter was ended just above so the pixels can be changed directly. The loop walks
    // device pixels, so at ratio 2 the grain is finer relative to the drawing. All three channels
    // move by the same amount, from -3 to 3, and are clamped to 0..255; qRgb makes the pixel
    // opaque.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = static_cast<int>(random.Next() % 7) - 3;
            const QRgb pixel = line[x];
            line[x] = qRgb(std::clamp(qRed(pixel) + noise, 0, 255),
                           std::clamp(qGreen(pixel) + noise, 0, 255),
                           std::clamp(qBlue(pixel) + noise, 0, 255));
        }
    }
    // Beginning the painter again resets its render hints, so antialiasing is switched back on for
    // the drawing that follows in Splash.
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
}

// Text with a soft dark shadow so it reads on any part of the lights.
void DrawShadowedText(QPainter& painter, const QPainterPath& text, const QColor& colour) {
    // Five copies at alpha 46, offset one to three pixels down, overlap most straight under the
    // text, so the shadow is darkest there and fades at its edges.
    const QPointF offsets[] = {{0, 2}, {1, 2}, {-1, 2}, {0, 1}, {0, 3}};
    for (const QPointF& offset : offsets) {
        painter.fillPath(text.translated(offset), QColor(4, 6, 20, 46));
    }
    painter.fillPath(text, colour);
}

// Draws a translucent rounded box with a white outline, a small window glyph eight pixels in from
// the left, and the bold label starting 26 pixels from the left edge.
void DrawBadge(QPainter& painter, const QRectF& box, const QString& label, bool layered) {
    QPainterPath shape;
    shape.addRoundedRect(box, 6, 6);
    painter.fillPath(shape, QColor(255, 255, 255, 34));
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);

    // Glyph: one window for X11, stacked windows for Wayland's compositing.
    const QPointF at(box.left() + 8, box.top() + 6.5);
    painter.setPen(QPen(QColor(255, 255, 255), 1.2));
    // The layered glyph draws a back window first, shifted right, then a front window 3 pixels
    // lower whose darker fill covers part of it. The single glyph has a transparent fill and sits
    // 1 pixel down. Both get a white title strip 2.5 pixels high.
    if (layered) {
        painter.setBrush(QColor(255, 255, 255, 60));
        painter.drawRoundedRect(QRectF(at + QPointF(3, 0), QSizeF(10, 8)), 1.5, 1.5);
    }
    painter.setBrush(QColor(40, 40, 80, layered ? 200 : 0));
    painter.drawRoundedRect(QRectF(at + QPointF(0, layered ? 3 : 1), QSizeF(12, 9)), 1.5, 1.5);
    painter.fillRect(QRectF(at + QPointF(0, layered ? 3 : 1), QSizeF(12, 2.5)),
                     QColor(255, 255, 255));

    painter.fillPath(TextPath(label, {Face::Bold, 11.5}, QPointF(box.left() + 26, box.top() + 16)),
                     QColor(255, 255, 255));
}

} // namespace

QImage Splash(const QString& version, int pixelRatio) {
    QImage image(kSplashWidth * pixelRatio, kSplashHeight * pixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio); // the painter draws in the splash's own pixels
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawBackground(painter, image);

    // Version line, top right.
    const TextStyle versionStyle{Face::Bold, 11};
    const QString versionLine = QStringLiteral("Korvell Color Picker  %1").arg(version);
    // Right-aligned so the text ends 14 pixels from the right edge whatever the length of the
    // version string.
    painter.fillPath(
        TextPath(versionLine, versionStyle,
                 QPointF(kSplashWidth - 14 - TextWidth(versionLine, versionStyle), 22)),
        QColor(255, 255, 255, 220));

    // Logo, with a soft shadow under its tile.
    for (int i = 4; i >= 1; --i) {
        QPainterPath shadow;
        shadow.addRoundedRect(QRectF(32 - i, 72 + 2 * i - i, 92 + 2 * i, 92 + 2 * i), 22 + i,
                              22 + i);
        painter.fillPath(shadow, QColor(0, 0, 16, 22));
    }
    // The logo is rendered at 104 pixels per side times the ratio and drawn into a 104-pixel
    // square, so the @2x splash gets a logo at full resolution instead of an enlarged one.
    painter.drawImage(QRectF(26, 66, 104, 104), LogoImage(104 * pixelRatio));

    // Title and version mark.
    const QString title = QStringLiteral("Korvell Color Picker");
    const QString mark = QStringLiteral("v") + ShortVersion(version);
    const TextStyle markStyle{Face::Bold, 12};
    const qreal left = 146;
    const qreal markRoom = TextWidth(mark, markStyle) + 22;
    TextStyle titleStyle{Face::Black, 34};
    // The title shrinks in half-pixel steps from 34 until the title, plus the mark's width and 22
    // pixels of room, ends 14 pixels inside the right edge.
    while (left + TextWidth(title, titleStyle) + markRoom > kSplashWidth - 14) {
        titleStyle.pixels -= 0.5;
    }
    const qreal baseline = 116;
    DrawShadowedText(painter, TextPath(title, titleStyle, QPointF(left, baseline)),
                     QColor(255, 255, 255));
    // The pill starts 6 pixels after the title, with its top 0.72 of the title size above the
    // baseline. It is markRoom - 8 wide, i.e. the mark's width plus 14, which leaves 7 pixels on
    // each side of the mark.
    const QRectF pill(left + TextWidth(title, titleStyle) + 6, baseline - titleStyle.pixels * 0.72,
                      markRoom - 8, 17);
    QPainterPath pillShape;
    pillShape.addRoundedRect(pill, 8.5, 8.5);
    painter.fillPath(pillShape, kOrange);
    painter.fillPath(TextPath(mark, markStyle, QPointF(pill.left() + 7, pill.top() + 12.8)),
                     QColor(255, 255, 255));

    DrawShadowedText(painter,
                     TextPath(QStringLiteral("Pick any color on your screen, fine-tune it, "
                                             "copy its code."),
                              {Face::Regular, 13}, QPointF(left + 1, baseline + 26)),
                     QColor(226, 232, 246));

    // A row of swatches under the tagline, running through the hues.
    for (int i = 0; i < 12; ++i) {
        QPainterPath swatch;
        // Each swatch is 15 pixels wide on a 19-pixel pitch, with hue i/12 so the twelve cover the
        // hue circle once. Each is laid over a dark copy 1.5 pixels lower that acts as its shadow.
        swatch.addRoundedRect(QRectF(left + 1 + i * 19, baseline + 42, 15, 15), 3, 3);
        painter.fillPath(swatch.translated(0, 1.5), QColor(0, 0, 20, 60));
        painter.fillPath(swatch, QColor::fromHsvF(i / 12.0f, 0.72f, 0.98f));
    }

    // Compatibility badges, bottom right.
    const QRectF wayland(kSplashWidth - 14 - 92, 210, 92, 24);
    // The Wayland badge ends 14 pixels from the right edge and the X11 badge ends 8 pixels before
    // it. "Runs on" is then right-aligned 8 pixels before the X11 badge.
    const QRectF x11(wayland.left() - 8 - 64, 210, 64, 24);
    DrawBadge(painter, x11, QStringLiteral("X11"), false);
    DrawBadge(painter, wayland, QStringLiteral("Wayland"), true);
    const TextStyle runsStyle{Face::Regular, 11};
    const QString runsOn = QStringLiteral("Runs on");
    painter.fillPath(
        TextPath(runsOn, runsStyle, QPointF(x11.left() - 8 - TextWidth(runsOn, runsStyle), 226)),
        QColor(255, 255, 255, 200));

    // Notice along the bottom edge.
    painter.fillRect(QRectF(0, kSplashHeight - 22, kSplashWidth, 22), QColor(4, 6, 22, 150));
    // A 1.5-pixel line along the top of the notice bar, filled with LogoColourRun across the whole
    // width.
    painter.fillRect(QRectF(0, kSplashHeight - 22, kSplashWidth, 1.5),
                     LogoColourRun(0, kSplashWidth));
    painter.fillPath(TextPath(QStringLiteral("\u00A9 The Korvell Color Picker developers. This "
                                             "program stores no settings and sends nothing "
                                             "anywhere."),
                              {Face::Regular, 10.5}, QPointF(12, kSplashHeight - 7.5)),
                     QColor(200, 208, 228));
    painter.end();
    // The ratio is reset so the caller gets a plain image of kSplashWidth × ratio by kSplashHeight
    // × ratio pixels.
    image.setDevicePixelRatio(1);
    return image;
}

} // namespace korvell::artwork
