/*
 * Turns text into outline paths and widths drawn from one master-size Lato font, produces
 * reproducible pseudo-random numbers, builds the logo's colour gradient and shortens version
 * strings. TextPath and TextWidth both measure through MasterFont and divide by the same master
 * size, so a path and the width measured for it agree for any style.
 */
#include "artwork.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QTransform>

namespace korvell::artwork {

namespace {

// Outlines are taken at this pixel size and scaled, so sizes need not be whole pixels and do not
// depend on the screen's dots per inch.
constexpr int kMasterPixels = 100;

// Hinting off and font merging off keep glyph shapes independent of the desktop and stop Qt taking
// missing glyphs from another face.
QFont MasterFont(Face face) {
    QFont font(QStringLiteral("Lato"));
    font.setPixelSize(kMasterPixels);
    switch (face) {
    case Face::Regular:
        font.setWeight(QFont::Normal);
        break;
    case Face::Bold:
        font.setWeight(QFont::Bold);
        break;
    case Face::Black:
        font.setWeight(QFont::Black);
        break;
    }
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

} // namespace

QPainterPath TextPath(const QString& text, TextStyle style, QPointF baseline) {
    QPainterPath path;
    path.addText(QPointF(0, 0), MasterFont(style.face), text);
    // For example, 12.5 pixels gives a scale of 0.125 of the 100-pixel master.
    const qreal scale = style.pixels / kMasterPixels;
    QTransform transform;
    transform.translate(baseline.x(), baseline.y());
    // Scale is applied to points before the translation, so the baseline offset itself is not
    // scaled.
    transform.scale(scale, scale);
    return transform.map(path);
}

qreal TextWidth(const QString& text, TextStyle style) {
    return QFontMetricsF(MasterFont(style.face)).horizontalAdvance(text) * style.pixels /
           kMasterPixels;
}

std::uint64_t Random::Next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double Random::Uniform(double low, double high) {
    // The top 53 bits times 2^-53 give a value in [0, 1), so the result never reaches high.
    const double unit = static_cast<double>(Next() >> 11) * 0x1.0p-53;
    return low + (high - low) * unit;
}

QLinearGradient LogoColourRun(qreal left, qreal right) {
    QLinearGradient run(left, 0, right, 0);
    run.setColorAt(0.0, kOrange);
    run.setColorAt(0.33, kGreen);
    run.setColorAt(0.66, kBlue);
    run.setColorAt(1.0, kMagenta);
    return run;
}

QString ShortVersion(const QString& version) {
    const QStringList parts = version.split(QLatin1Char('.'));
    // A string without a dot splits into one part and is returned unchanged; "2.0.0" becomes
    // "2.0".
    if (parts.size() < 2) {
        return version;
    }
    return parts[0] + QLatin1Char('.') + parts[1];
}

} // namespace korvell::artwork
