#include "ui/colorpedia/shade_chart.h"

#include "platform/fonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStaticText>
#include <QString>
#include <QtMath>

#include <algorithm>
#include <map>
#include <string_view>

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

std::vector<QRect> ShadeSwatchRects(const ShadeFamily& family) {
    const int perRow = family.swatchesPerRow > 0 ? family.swatchesPerRow : 5;
    const Columns columns = ColumnsFor(perRow, family.chartWidth);
    std::vector<QRect> rects;
    rects.reserve(family.swatches.size());
    for (std::size_t i = 0; i < family.swatches.size(); ++i) {
        const int row = static_cast<int>(i) / perRow;
        const int column = static_cast<int>(i) % perRow;
        const int top = kGridTop + row * kRowPitch;
        const int left = columns.left + column * columns.pitch;
        rects.emplace_back(left, top + kNameHeight + 2, columns.swatchWidth, kSwatchHeight);
    }
    return rects;
}

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A text laid out once, in its font, ready to be painted again and again.
struct PreparedText {
    PreparedText(const QString& text, const QFont& font, int wrapWidth = -1)
        : font(font), text(text) {
        this->text.setTextFormat(Qt::PlainText);
        this->text.setTextWidth(wrapWidth);
        this->text.prepare(QTransform(), font);
    }
    void Paint(QPainter& painter, QPoint topLeft) const {
        painter.setFont(font);
        painter.drawStaticText(topLeft, text);
    }
    int Width() const { return qCeil(text.size().width()); }
    int Height() const { return qCeil(text.size().height()); }

    QFont font;
    QStaticText text;
};

// The texts of a family's chart: shaping and measuring them is most of the cost of painting a
// chart, so it is done once per family and kept (a few kilobytes; the pixels are not kept).
struct PreparedChart {
    PreparedText heading;
    std::vector<PreparedText> names; // in the family's swatch order
    PreparedText caption;
    PreparedText information;
};

PreparedChart PrepareChart(const ShadeFamily& family) {
    const int perRow = family.swatchesPerRow > 0 ? family.swatchesPerRow : 5;
    const int nameRoom = ColumnsFor(perRow, family.chartWidth).pitch - 4;
    std::vector<PreparedText> names;
    names.reserve(family.swatches.size());
    for (const ShadeSwatch& swatch : family.swatches) {
        const QString name = Text(swatch.name);
        names.emplace_back(name, NameFont(name, nameRoom));
    }
    QFont textFont = DefaultFont();
    textFont.setPixelSize(kTextPixels);
    return PreparedChart{
        PreparedText(Text(family.heading), LayoutFont(kVerdanaFamily, kHeadingPixels, true)),
        std::move(names), PreparedText(QStringLiteral("Color Information:"), DefaultFont(true)),
        PreparedText(Text(family.information), textFont, family.chartWidth - 2 * kMargin)};
}

const PreparedChart& Prepared(const ShadeFamily& family) {
    static std::map<const ShadeFamily*, PreparedChart> prepared;
    auto found = prepared.find(&family);
    if (found == prepared.end()) {
        found = prepared.emplace(&family, PrepareChart(family)).first;
    }
    return found->second;
}

} // namespace

int PaintShadeChart(QPainter& painter, const ShadeFamily& family) {
    const PreparedChart& texts = Prepared(family);
    painter.save();
    painter.fillRect(QRect(0, 0, family.chartWidth, family.chartHeight), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const int contentWidth = family.chartWidth - 2 * kMargin;

    // Heading, centred over its band, and its rule.
    const QColor familyColour = FromPacked(family.headingColour);
    painter.setPen(familyColour);
    const int headingBand = kRuleY - kHeadingTop - 2;
    texts.heading.Paint(painter,
                        {kMargin, kHeadingTop + (headingBand - texts.heading.Height()) / 2});
    painter.fillRect(QRect(kMargin, kRuleY, contentWidth, 1), familyColour);

    // The swatches, row by row, each with its name centred above it and a thin frame just
    // outside it, which keeps pale swatches visible on the white ground and leaves every pixel
    // of the swatch itself at its exact value.
    const std::vector<QRect> swatches = ShadeSwatchRects(family);
    int gridBottom = kGridTop;
    painter.setPen(kTextColour);
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        const QRect& rect = swatches[i];
        const PreparedText& name = texts.names[i];
        const int centre = rect.left() + rect.width() / 2;
        name.Paint(painter, {centre - name.Width() / 2, rect.top() - 2 - name.Height()});
        painter.fillRect(rect.adjusted(-1, -1, 1, 1), kFrameColour);
        painter.fillRect(rect, FromPacked(family.swatches[i].value));
        gridBottom = rect.bottom() + 2;
    }

    // The information text.
    int y = gridBottom + kGapAfterGrid;
    texts.caption.Paint(painter, {kMargin, y});
    y += texts.caption.Height() + kTextLineGap;
    texts.information.Paint(painter, {kMargin, y});
    painter.restore();
    return std::min(y + texts.information.Height(), family.chartHeight);
}

ShadeChart DrawShadeChart(const ShadeFamily& family) {
    ShadeChart chart;
    chart.image = QImage(family.chartWidth, family.chartHeight, QImage::Format_RGB32);
    QPainter painter(&chart.image);
    chart.contentBottom = PaintShadeChart(painter, family);
    chart.swatches = ShadeSwatchRects(family);
    return chart;
}

} // namespace korvell
