#include "ui/colorpedia/shade_chart.h"

#include "platform/fonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

namespace korvell {

namespace {

constexpr int kHeadingTop = 6;
constexpr int kHeadingPixels = 18;
constexpr int kRuleY = 33;
constexpr int kGridTop = 42;
constexpr int kMargin = 8;
constexpr int kNameHeight = 14; // the name's line above its swatch
constexpr int kSwatchHeight = 20;
constexpr int kRowPitch = 42; // name, swatch and the gap to the next row
constexpr int kGapAfterGrid = 10;
constexpr int kNamePixels = 11; // shrunk to fit when a name is wider than its column
constexpr int kSmallestNamePixels = 8;
constexpr int kTextPixels = 11;
constexpr int kTextLineGap = 3;
const QColor kFrameColour(0x80, 0x80, 0x80);
const QColor kTextColour(0, 0, 0);

QColor FromPacked(PackedColor value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Column geometry: five narrow swatches a row, or three wide ones.
struct Columns {
    int left;
    int pitch;
    int swatchWidth;
};

Columns ColumnsFor(int perRow, int chartWidth) {
    if (perRow <= 3) {
        constexpr int width = 160;
        constexpr int pitch = 172;
        return {(chartWidth - (2 * pitch + width)) / 2, pitch, width};
    }
    constexpr int width = 100;
    constexpr int pitch = 106;
    const int count = perRow;
    return {(chartWidth - ((count - 1) * pitch + width)) / 2, pitch, width};
}

// The name font, made smaller until the name fits over its column.
QFont NameFont(const QString& name, int available) {
    for (int pixels = kNamePixels; pixels > kSmallestNamePixels; --pixels) {
        QFont sized = DefaultFont();
        sized.setPixelSize(pixels);
        if (QFontMetrics(sized).horizontalAdvance(name) <= available) {
            return sized;
        }
    }
    QFont smallest = DefaultFont();
    smallest.setPixelSize(kSmallestNamePixels);
    return smallest;
}

} // namespace

ShadeChart DrawShadeChart(const ShadeFamily& family) {
    ShadeChart chart;
    chart.image = QImage(family.chartWidth, family.chartHeight, QImage::Format_RGB32);
    chart.image.fill(Qt::white);

    QPainter painter(&chart.image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const int contentWidth = family.chartWidth - 2 * kMargin;

    // Heading and its rule.
    const QColor familyColour = FromPacked(family.headingColour);
    painter.setFont(LayoutFont(kVerdanaFamily, kHeadingPixels, true));
    painter.setPen(familyColour);
    QRect drawn;
    painter.drawText(
        QRect(kMargin, kHeadingTop, contentWidth, kRuleY - kHeadingTop - 2),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QString::fromUtf8(family.heading.data(), static_cast<qsizetype>(family.heading.size())),
        &drawn);
    painter.fillRect(QRect(kMargin, kRuleY, contentWidth, 1), familyColour);

    // The swatches, row by row.
    const int perRow = family.swatchesPerRow > 0 ? family.swatchesPerRow : 5;
    const Columns columns = ColumnsFor(perRow, family.chartWidth);
    const int nameRoom = columns.pitch - 4;
    int gridBottom = kGridTop;
    for (std::size_t i = 0; i < family.swatches.size(); ++i) {
        const ShadeSwatch& swatch = family.swatches[i];
        const int row = static_cast<int>(i) / perRow;
        const int column = static_cast<int>(i) % perRow;
        const int top = kGridTop + row * kRowPitch;
        const int left = columns.left + column * columns.pitch;
        const int centre = left + columns.swatchWidth / 2;

        const QString name =
            QString::fromUtf8(swatch.name.data(), static_cast<qsizetype>(swatch.name.size()));
        painter.setFont(NameFont(name, nameRoom));
        painter.setPen(kTextColour);
        painter.drawText(QRect(centre - nameRoom / 2, top, nameRoom, kNameHeight),
                         Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, name);

        const QRect rect(left, top + kNameHeight + 2, columns.swatchWidth, kSwatchHeight);
        // A thin frame just outside the swatch keeps pale swatches visible on the white ground
        // and leaves every pixel of the swatch itself at its exact value.
        painter.setPen(kFrameColour);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(-1, -1, 0, 0));
        painter.fillRect(rect, FromPacked(swatch.value));
        chart.swatches.push_back(rect);
        gridBottom = rect.bottom() + 2;
    }

    // The information text.
    int y = gridBottom + kGapAfterGrid;
    const QFont captionFont = DefaultFont(true);
    painter.setFont(captionFont);
    painter.setPen(kTextColour);
    painter.drawText(QRect(kMargin, y, contentWidth, QFontMetrics(captionFont).height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QStringLiteral("Color Information:"), &drawn);
    y = drawn.bottom() + 1 + kTextLineGap;

    QFont textFont = DefaultFont();
    textFont.setPixelSize(kTextPixels);
    painter.setFont(textFont);
    const QString information = QString::fromUtf8(
        family.information.data(), static_cast<qsizetype>(family.information.size()));
    painter.drawText(QRect(kMargin, y, contentWidth, family.chartHeight - y),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, information, &drawn);
    chart.contentBottom = drawn.bottom() + 1;
    return chart;
}

} // namespace korvell
