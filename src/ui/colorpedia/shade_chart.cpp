#include "ui/colorpedia/shade_chart.h"

#include "platform/fonts.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QStaticText>
#include <QString>
#include <QtMath>

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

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
constexpr int kBottomMargin = 8; // under the information, above the window's foot
constexpr int kNamePixels = 11;  // shrunk to fit when a name is wider than its column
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

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A family's texts are drawn once, each in its colour on the chart's white ground, into one
// sheet that is kept: drawing a chart's few hundred glyphs one by one is most of the cost of
// painting it, while copying their pictures costs little (the sheet is about 200 KB a family).
// Every text lies on white, so its picture is copied opaque; it reaches kOverhang pixels left
// and right of the text's box, where a glyph may stand out of its advance and nothing but white
// lies.
constexpr int kOverhang = 2;

// Where one text lies in its family's sheet (logical pixels, overhang included) and the size
// of its laid-out box.
struct SheetText {
    QRect inSheet;
    QSize box;
};

// The texts of a family's chart, drawn for one device pixel ratio.
struct ChartTexts {
    QImage sheet;
    SheetText heading;
    std::vector<SheetText> names; // in the family's swatch order
    SheetText caption;
    SheetText information;

    // Paints a text with its box's top-left corner at topLeft.
    void Paint(QPainter& painter, const SheetText& text, QPoint topLeft) const {
        const qreal ratio = sheet.devicePixelRatio();
        const QRectF source(QPointF(text.inSheet.topLeft()) * ratio,
                            QSizeF(text.inSheet.size()) * ratio);
        painter.drawImage(QPointF(topLeft - QPoint(kOverhang, 0)), sheet, source);
    }
};

// A text to be drawn into a sheet.
struct TextToDraw {
    TextToDraw(const QString& text, QFont font, QColor colour, int wrapWidth = -1)
        : laidOut(text), font(std::move(font)), colour(std::move(colour)) {
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setTextWidth(wrapWidth);
        laidOut.prepare(QTransform(), this->font);
    }
    QSize Box() const { return {qCeil(laidOut.size().width()), qCeil(laidOut.size().height())}; }

    QStaticText laidOut;
    QFont font;
    QColor colour;
};

QFont InformationFont() {
    QFont font = DefaultFont();
    font.setPixelSize(kTextPixels);
    return font;
}

// Where the parts of a family's chart lie. Each window's height is fixed while the families
// hold from 7 to 38 swatches: the space between heading, rows and information grows so that
// the content reaches the foot of the window instead of leaving a blank band under it.
struct ChartLayout {
    int perRow = 5;
    int gridTop = kGridTop;
    int rowPitch = kRowPitch;
    int captionTop = 0; // "Color Information:"
};

ChartLayout LayOut(const ShadeFamily& family) {
    ChartLayout layout;
    layout.perRow = family.swatchesPerRow > 0 ? family.swatchesPerRow : 5;
    const int count = static_cast<int>(family.swatches.size());
    const int rows = std::max(1, (count + layout.perRow - 1) / layout.perRow);
    const auto gridBottom = [&] {
        return layout.gridTop + (rows - 1) * layout.rowPitch + kNameHeight + 2 + kSwatchHeight + 1;
    };
    layout.captionTop = gridBottom() + kGapAfterGrid;

    const int textHeight =
        TextToDraw(QStringLiteral("Color Information:"), DefaultFont(true), kTextColour)
            .Box()
            .height() +
        kTextLineGap +
        TextToDraw(Text(family.information), InformationFont(), kTextColour,
                   family.chartWidth - 2 * kMargin)
            .Box()
            .height();
    const int foot = std::min(family.clientHeight, family.chartHeight) - kBottomMargin;
    const int spare = foot - (layout.captionTop + textHeight);
    if (spare <= 0) {
        return layout;
    }
    // Shared by the gap under the rule, the gaps between rows and the gap above the information;
    // what does not divide evenly goes to the last.
    const int gaps = rows + 1;
    const int share = spare / gaps;
    layout.gridTop += share;
    layout.rowPitch += share;
    layout.captionTop = gridBottom() + kGapAfterGrid + share + spare % gaps;
    return layout;
}

// A family's layout, worked out at its first use and kept.
const ChartLayout& LayoutOf(const ShadeFamily& family) {
    static std::map<const ShadeFamily*, ChartLayout> laidOut;
    auto found = laidOut.find(&family);
    if (found == laidOut.end()) {
        found = laidOut.emplace(&family, LayOut(family)).first;
    }
    return found->second;
}

// Places the texts in shelves as wide as the widest and draws them into one sheet.
std::pair<QImage, std::vector<SheetText>> DrawSheet(const std::vector<TextToDraw>& texts,
                                                    qreal pixelRatio) {
    int sheetWidth = 0;
    for (const TextToDraw& text : texts) {
        sheetWidth = std::max(sheetWidth, text.Box().width() + 2 * kOverhang);
    }
    std::vector<SheetText> placed;
    placed.reserve(texts.size());
    QPoint at(0, 0);
    int shelfHeight = 0;
    for (const TextToDraw& text : texts) {
        const QSize box = text.Box();
        const QSize room(box.width() + 2 * kOverhang, box.height());
        if (at.x() + room.width() > sheetWidth) {
            at = QPoint(0, at.y() + shelfHeight);
            shelfHeight = 0;
        }
        placed.push_back({QRect(at, room), box});
        at.rx() += room.width();
        shelfHeight = std::max(shelfHeight, room.height());
    }
    QImage sheet(QSize(sheetWidth, at.y() + shelfHeight) * pixelRatio, QImage::Format_RGB32);
    sheet.setDevicePixelRatio(pixelRatio);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        painter.setFont(texts[i].font);
        painter.setPen(texts[i].colour);
        painter.drawStaticText(placed[i].inSheet.topLeft() + QPoint(kOverhang, 0),
                               texts[i].laidOut);
    }
    return {std::move(sheet), std::move(placed)};
}

ChartTexts DrawChartTexts(const ShadeFamily& family, qreal pixelRatio) {
    const int perRow = family.swatchesPerRow > 0 ? family.swatchesPerRow : 5;
    const int nameRoom = ColumnsFor(perRow, family.chartWidth).pitch - 4;
    const QFont textFont = InformationFont();
    // In this order; the information first, as the widest text sets the sheet's width.
    enum : std::size_t { kInformation, kHeading, kCaption, kFirstName };
    std::vector<TextToDraw> texts;
    texts.reserve(family.swatches.size() + 3);
    texts.emplace_back(Text(family.information), textFont, kTextColour,
                       family.chartWidth - 2 * kMargin);
    texts.emplace_back(Text(family.heading), LayoutFont(kVerdanaFamily, kHeadingPixels, true),
                       FromPacked(family.headingColour));
    texts.emplace_back(QStringLiteral("Color Information:"), DefaultFont(true), kTextColour);
    for (const ShadeSwatch& swatch : family.swatches) {
        const QString name = Text(swatch.name);
        texts.emplace_back(name, NameFont(name, nameRoom), kTextColour);
    }
    auto [sheet, placed] = DrawSheet(texts, pixelRatio);
    return ChartTexts{std::move(sheet), placed[kHeading],
                      std::vector<SheetText>(placed.begin() + kFirstName, placed.end()),
                      placed[kCaption], placed[kInformation]};
}

// The family's texts for the painter's device, drawn at their first use and kept.
const ChartTexts& TextsFor(const ShadeFamily& family, const QPainter& painter) {
    const qreal pixelRatio =
        painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    static std::map<std::pair<const ShadeFamily*, qreal>, ChartTexts> drawn;
    const auto key = std::make_pair(&family, pixelRatio);
    auto found = drawn.find(key);
    if (found == drawn.end()) {
        found = drawn.emplace(key, DrawChartTexts(family, pixelRatio)).first;
    }
    return found->second;
}

} // namespace

std::vector<QRect> ShadeSwatchRects(const ShadeFamily& family) {
    const ChartLayout& layout = LayoutOf(family);
    const Columns columns = ColumnsFor(layout.perRow, family.chartWidth);
    std::vector<QRect> rects;
    rects.reserve(family.swatches.size());
    for (std::size_t i = 0; i < family.swatches.size(); ++i) {
        const int row = static_cast<int>(i) / layout.perRow;
        const int column = static_cast<int>(i) % layout.perRow;
        const int top = layout.gridTop + row * layout.rowPitch;
        const int left = columns.left + column * columns.pitch;
        rects.emplace_back(left, top + kNameHeight + 2, columns.swatchWidth, kSwatchHeight);
    }
    return rects;
}

int PaintShadeChart(QPainter& painter, const ShadeFamily& family) {
    const ChartTexts& texts = TextsFor(family, painter);
    painter.save();
    painter.fillRect(QRect(0, 0, family.chartWidth, family.chartHeight), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int contentWidth = family.chartWidth - 2 * kMargin;

    // Heading, centred over its band, and its rule.
    const QColor familyColour = FromPacked(family.headingColour);
    const int headingBand = kRuleY - kHeadingTop - 2;
    texts.Paint(painter, texts.heading,
                {kMargin, kHeadingTop + (headingBand - texts.heading.box.height()) / 2});
    painter.fillRect(QRect(kMargin, kRuleY, contentWidth, 1), familyColour);

    // The swatches, row by row, each with its name centred above it and a thin frame just
    // outside it, which keeps pale swatches visible on the white ground and leaves every pixel
    // of the swatch itself at its exact value.
    const std::vector<QRect> swatches = ShadeSwatchRects(family);
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        const QRect& rect = swatches[i];
        const QSize name = texts.names[i].box;
        const int centre = rect.left() + rect.width() / 2;
        texts.Paint(painter, texts.names[i],
                    {centre - name.width() / 2, rect.top() - 2 - name.height()});
        painter.fillRect(rect.adjusted(-1, -1, 1, 1), kFrameColour);
        painter.fillRect(rect, FromPacked(family.swatches[i].value));
    }

    // The information text.
    int y = LayoutOf(family).captionTop;
    texts.Paint(painter, texts.caption, {kMargin, y});
    y += texts.caption.box.height() + kTextLineGap;
    texts.Paint(painter, texts.information, {kMargin, y});
    painter.restore();
    return std::min(y + texts.information.box.height(), family.chartHeight);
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
