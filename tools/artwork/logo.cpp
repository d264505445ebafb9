#include "artwork.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTransform>

#include <algorithm>

namespace korvell::artwork {

namespace {

QString Num(double value) {
    QString text = QString::number(value, 'f', 2);
    // Trim "12.50" to "12.5" and "12.00" to "12" for a tidy file.
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

struct LoopShape {
    double length;    // pivot to the top of the head
    double width;     // width of the round head
    double curl;      // sideways shift of the head: bends the loop
    double stroke;    // outline width
    double halo;      // white band around the outline, 0 for none
    double fillAlpha; // opacity of the tinted inside
};

// One loop pointing up from the pivot at the origin: a bent teardrop whose round head is shifted
// sideways, so the four loops together turn like a fan.
QString LoopPath(const LoopShape& s) {
    const double r = s.width / 2;
    const double headY = -s.length + r;
    const double right = s.curl + r;
    const double left = s.curl - r;
    return QStringLiteral("M0 0C%1 %2 %3 %4 %3 %5A%6 %6 0 0 0 %7 %5C%7 %8 %9 %10 0 0Z")
        .arg(Num(s.width * 0.55), Num(-s.length * 0.2), Num(right), Num(headY + s.length * 0.32),
             Num(headY), Num(r), Num(left), Num(headY + s.length * 0.42), Num(-s.width * 0.45))
        .arg(Num(-s.length * 0.12));
}

// The same outline as LoopPath, for measuring.
QPainterPath LoopOutline(const LoopShape& s) {
    const double r = s.width / 2;
    const double headY = -s.length + r;
    QPainterPath path;
    path.moveTo(0, 0);
    path.cubicTo(s.width * 0.55, -s.length * 0.2, s.curl + r, headY + s.length * 0.32, s.curl + r,
                 headY);
    path.arcTo(QRectF(s.curl - r, headY - r, 2 * r, 2 * r), 0, 180);
    path.cubicTo(s.curl - r, headY + s.length * 0.42, -s.width * 0.45, -s.length * 0.12, 0, 0);
    return path;
}

struct LogoGeometry {
    double groundInset;
    double groundRadius;
    double groundStroke;
    bool shadow;
    double padding; // between the ground's edge and the loops' outlines
    LoopShape loop;
    double angles[4];
    double rivet;
    double rivetStroke;
};

LogoGeometry Geometry(LogoStyle style) {
    if (style == LogoStyle::Small) {
        return {4, 44, 14, false, 10, {160, 74, 14, 30, 0, 0.28}, {-46, -15, 15, 46}, 20, 12};
    }
    if (style == LogoStyle::Medium) {
        return {8, 48, 6, false, 12, {160, 70, 14, 21, 6, 0.22}, {-45, -15, 15, 45}, 16, 8};
    }
    return {14, 52, 3, true, 16, {160, 68, 14, 15, 8, 0.2}, {-44, -14.5, 14.5, 44}, 13, 6};
}

// Scale and place the fan so that it sits centred in the ground, strokes included.
QTransform FitFan(const LogoGeometry& g) {
    QRectF bounds;
    for (double angle : g.angles) {
        bounds |= QTransform().rotate(angle).map(LoopOutline(g.loop)).boundingRect();
    }
    const double margin = g.groundInset + g.padding + g.loop.stroke / 2 + g.loop.halo;
    const double room = 256 - 2 * margin;
    const double scale = std::min(room / bounds.width(), room / bounds.height());
    const QPointF centre = bounds.center() * scale;
    QTransform fit;
    fit.translate(128 - centre.x(), 128 - centre.y());
    fit.scale(scale, scale);
    return fit;
}

QString Colour(const QColor& colour) {
    return colour.name(QColor::HexRgb).toUpper();
}

QByteArray Svg(LogoStyle style, bool withGround) {
    const LogoGeometry g = Geometry(style);
    const QColor colours[4] = {kOrange, kGreen, kBlue, kMagenta};
    QString svg;
    svg += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" "
                          "baseProfile=\"tiny\" width=\"256\" height=\"256\" "
                          "viewBox=\"0 0 256 256\">\n"
                          "<title>Korvell Color Picker</title>\n"
                          "<defs>\n"
                          "<linearGradient id=\"ground\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"256\" "
                          "gradientUnits=\"userSpaceOnUse\">"
                          "<stop offset=\"0\" stop-color=\"#FFFFFF\"/>"
                          "<stop offset=\"1\" stop-color=\"#E2E9F3\"/></linearGradient>\n"
                          "</defs>\n");
    if (withGround) {
        const double side = 256 - 2 * g.groundInset;
        if (g.shadow) {
            // A soft contact shadow: a few widening, fading copies of the ground below it.
            for (int i = 3; i >= 1; --i) {
                svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%3\" "
                                      "rx=\"%4\" fill=\"#1C2848\" fill-opacity=\"%5\"/>\n")
                           .arg(Num(g.groundInset - i), Num(g.groundInset + 1.5 * i),
                                Num(side + 2 * i), Num(g.groundRadius + i),
                                Num(0.05 + 0.02 * (3 - i)));
            }
        }
        const double half = g.groundStroke / 2;
        svg += QStringLiteral("<rect x=\"%1\" y=\"%1\" width=\"%2\" height=\"%2\" rx=\"%3\" "
                              "fill=\"url(#ground)\" stroke=\"#AEBBD0\" stroke-width=\"%4\"/>\n")
                   .arg(Num(g.groundInset + half), Num(side - g.groundStroke),
                        Num(g.groundRadius - half), Num(g.groundStroke));
    }
    // The fan's geometry is scaled to fit; its stroke widths are given in canvas units.
    const QTransform fit = FitFan(g);
    const double scale = fit.m11();
    const QString path = LoopPath(g.loop);
    svg += QStringLiteral("<g transform=\"translate(%1 %2) scale(%3)\" "
                          "stroke-linejoin=\"round\">\n")
               .arg(Num(fit.dx()), Num(fit.dy()), QString::number(scale, 'f', 4));
    for (int i = 0; i < 4; ++i) {
        svg += QStringLiteral("<g transform=\"rotate(%1)\">\n").arg(Num(g.angles[i]));
        if (g.loop.halo > 0) {
            svg += QStringLiteral("<path d=\"%1\" fill=\"none\" stroke=\"#FFFFFF\" "
                                  "stroke-width=\"%2\"/>\n")
                       .arg(path, Num((g.loop.stroke + 2 * g.loop.halo) / scale));
        }
        svg +=
            QStringLiteral("<path d=\"%1\" fill=\"%2\" fill-opacity=\"%3\" stroke=\"%2\" "
                           "stroke-width=\"%4\"/>\n")
                .arg(path, Colour(colours[i]), Num(g.loop.fillAlpha), Num(g.loop.stroke / scale));
        svg += QStringLiteral("</g>\n");
    }
    // The rivet that holds the fan together.
    svg += QStringLiteral("<circle cx=\"0\" cy=\"0\" r=\"%1\" fill=\"#FFFFFF\" stroke=\"%2\" "
                          "stroke-width=\"%3\"/>\n")
               .arg(Num(g.rivet / scale), Colour(kInk), Num(g.rivetStroke / scale));
    svg += QStringLiteral("</g>\n</svg>\n");
    return svg.toUtf8();
}

QImage Render(const QByteArray& svg, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QByteArray LogoSvg(LogoStyle style) {
    return Svg(style, true);
}

QImage LogoImage(int size) {
    const LogoStyle style = size < 40    ? LogoStyle::Small
                            : size < 100 ? LogoStyle::Medium
                                         : LogoStyle::Large;
    return Render(LogoSvg(style), size);
}

QImage LoopsImage(int size, LogoStyle style) {
    return Render(Svg(style, false), size);
}

} // namespace korvell::artwork
