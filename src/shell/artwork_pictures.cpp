/*
 * Loads the plain picture or its "@2x" sibling, matched to the screen's pixel ratio.
 */
#include "shell/artwork_pictures.h"

#include <QtMath>

namespace korvell {

QImage ArtworkImage(const QString& resource, qreal pixelRatio) {
    QImage plain(resource);
    if (pixelRatio <= 1.0 || plain.isNull()) {
        return plain;
    }
    const qsizetype dot = resource.lastIndexOf(QLatin1Char('.'));
    QImage doubled(resource.left(dot) + QStringLiteral("@2x") + resource.mid(dot));
    if (doubled.isNull()) {
        return plain;
    }
    doubled.setDevicePixelRatio(2.0);
    // At a ratio of 2 the doubled picture already fits one to one.
    if (qFuzzyCompare(pixelRatio, 2.0)) {
        return doubled;
    }
    // Scaled once, smoothly, here: drawn scaled, it would be stretched pixel by pixel.
    const QSize onScreen(qRound(plain.width() * pixelRatio), qRound(plain.height() * pixelRatio));
    QImage scaled = doubled.scaled(onScreen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(pixelRatio);
    return scaled;
}

} // namespace korvell
