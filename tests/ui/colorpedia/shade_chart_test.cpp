/*
 * Checks the shade family table and the charts drawn from it. A parameterised suite runs once per
 * row of kFamilyCases and looks each family up by window name. It compares the captions, headings,
 * swatch counts, heights and swatch names in order. It then checks the chart DrawShadeChart draws:
 * exact swatch pixels, row layout, where the content ends, and that painting at a doubled pixel
 * ratio leaves later charts unchanged. Two plain tests check the table as a whole: distinct
 * windows and links, link colours and backgrounds.
 */
#include "ui/colorpedia/shade_chart.h"
#include "ui/colorpedia/shade_chart_data.h"

#include <QColor>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace korvell {
namespace {

// Packs the pixel with red in the low byte, as PackedColor values are stored, and drops alpha, so
// the result compares directly with table values.
PackedColor PixelAt(const QImage& image, QPoint point) {
    const QRgb rgb = image.pixel(point);
    return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16);
}

// Joins swatch names with ", " and puts no separator before the first, giving the same form as the
// strings in kExpectedNames.
std::string Joined(const ShadeFamily& family) {
    std::string names;
    for (const ShadeSwatch& swatch : family.swatches) {
        names += names.empty() ? "" : ", ";
        names += swatch.name;
    }
    return names;
}

// The names every chart shows, in order (duplicates across families are intended).
const std::map<std::string, std::string> kExpectedNames = {
    {"red", "Carnelian, Cerise, Chestnut, Coral red, Crimson, Maroon, Mauve taupe, Orange-red, "
            "Persian red, Pink, Ruby, Rust, Puce, Sangria, Scarlet, Alizarin, Amaranth, "
            "Burgundy, Cardinal, Carmine, Dark pink, Falu red, Fire engine red, Fuchsia, "
            "Magenta, Persimmon, Red, Red-violet, Rose, Rose madder, Terra cotta, Venetian red, "
            "Vermilion"},
    {"Orange", "Brown, Burnt orange, Dark salmon, ECE/SAE Amber, Gamboge, Orange peel, Peach, "
               "Peach-orange, Peach-yellow, Persimmon, Salmon, Tangerine, Tenn\xC3\xA9 (Tawny), "
               "Tomato, Vermilion, Amber, Apricot, Carrot orange, Champagne, Coral, "
               "International orange, Mahogany, Orange, Orange (web), Orange-red, Pink-orange, "
               "Portland Orange, Pumpkin, Rust, Safety orange"},
    {"Yellow", "Amber, Apricot, Beige, Buff, Chartreuse yellow, Golden, Goldenrod, Golden poppy, "
               "Golden yellow, Green-yellow, Metallic gold, Mustard, Navajo white, Old Gold, "
               "Olive, Cream, Dark goldenrod, Ecru, Flax, Gamboge, Khaki, Lemon, Lemon chiffon, "
               "Lime, Maize, Papaya whip, Peach-yellow, Pear, Saffron, School bus yellow, "
               "Selective yellow, Tangerine yellow, Yellow"},
    {"green", "Army green, Asparagus, Bright green, British racing green, Camouflage green, "
              "Forest green, Gray-asparagus, Green, Green-yellow, Harlequin, Lime, Lime green, "
              "Moss green, Myrtle, Office green, Pine green, Sea green, Shamrock green, "
              "Spring green, Spring bud, Celadon, Chartreuse, Yellow-green, Emerald, Fern green, "
              "Hunter green, Islamic green, Jade, Jungle green, Kelly green, Olive, Olive drab, "
              "Pear, Persian green, Pigment green, Tea green, Viridian, Variations of green"},
    {"Cyan", "Alice blue, Aqua, Aquamarine, Baby blue, Bondi blue, Cerulean, Cyan, "
             "Electric blue, Pine green, Robin egg blue, Teal, Turquoise, Viridian"},
    {"blue", "Air Force blue, Alice blue, Azure, Baby blue, Blue, Cornflower blue, Cyan, "
             "Dark blue, Denim, Dodger blue, Intl. Klein blue, Light blue, Majorelle blue, "
             "Maya blue, Midnight blue, Royal blue, Sapphire, Sky blue, Steel blue, Ultramarine, "
             "Brandeis blue, Carolina blue, Cerulean, Cobalt blue, Columbia blue, Duke blue, "
             "Egyptian blue, Electric blue, Han blue, Indigo, Navy blue, Periwinkle, "
             "Persian blue, Powder blue, Prussian blue, Yale blue"},
    {"Voliet", "Amethyst, Byzantium, Eggplant, Fuchsia, Han purple, Mauve, Periwinkle, "
               "Persian indigo, Purple, Thistle, Heliotrope, Indigo, Lavender (floral), "
               "Lavender, Lilac, Violet, Wisteria"},
    {"Pink", "Amaranth, Amaranth pink, Brink pink, Carmine pink, Carnation pink, "
             "Deep carmine pink, Deep pink, French rose, Fuchsia, Fuchsia pink, Light pink, "
             "Light thulian pink, Magenta, Mountbatten pink, Persian pink, Salmon pink, "
             "Shocking pink, Tea rose, Thulian pink, Ultra pink, Cerise, Cerise pink, "
             "Cherry blossom pink, Coral pink, Dark pink, Hollywood Cerise, Hot magenta, "
             "Hot pink, Lavender pink, Lavender rose, Persian rose, Pink, Puce, Rose, Rose pink"},
    {"Brown", "Auburn, Beige, Bistre, Bole, Bronze, Chocolate, Copper, Cordovan, Desert sand, "
              "Ecru, Wheat, Russet, Rust, Sandy brown, Seal brown, Brown, Buff, Raw umber, "
              "Burnt sienna, Burnt umber, Fallow, Khaki, Liver, Mahogany, Ochre, Sepia, Sienna, "
              "Tan, Taupe"},
    {"Grey", "Gray, Arsenic, Bistre, Black, Charcoal, Silver, Slate gray, Taupe, Purple taupe, "
             "Medium taupe, Davy's gray, Feldgrau, Liver, Payne's gray, Seal brown, Taupe gray, "
             "Pale taupe, Rose Quartz, White, Xanadu"},
    {"White", "Cosmic latte, Cream, Ivory, Old lace, Seashell, White, Magnolia"},
};

// One row of expected values per family: window name, caption, heading, swatch count, window
// client height, chart height and swatches per row.
struct FamilyCase {
    const char* window;
    const char* caption;
    const char* heading;
    std::size_t swatches;
    int clientHeight;
    int chartHeight;
    int perRow;
};

// White is the only row with three swatches per row. Chart heights differ from client heights in
// both directions, for example Yellow 550 against 489 and red 450 against 453.
const FamilyCase kFamilyCases[] = {
    {"red", "Colorpedia: Red Shades", "Pick A Red Color Shade", 33, 453, 450, 5},
    {"Orange", "Colorpedia: Orange Shades", "Pick An Orange Color Shade", 30, 424, 450, 5},
    {"Yellow", "Colorpedia: Yellow Shades", "Pick A Yellow Color Shade", 33, 489, 550, 5},
    {"green", "Colorpedia: Green Shades", "Pick A Green Color Shade", 38, 547, 550, 5},
    {"Cyan", "Colorpedia: Cyan Shades", "Pick A Cyan Color Shade", 13, 326, 550, 5},
    {"blue", "Colorpedia: Blue Shades", "Pick A Blue Color Shade", 36, 533, 550, 5},
    {"Voliet", "Colorpedia: Voliet Shades", "Pick A Violet Shade", 17, 386, 550, 5},
    {"Pink", "Colorpedia: Pink Shades", "Pick A Pink Color Shade", 35, 456, 450, 5},
    {"Brown", "Colorpedia: Brown Shades", "Pick A Brown Color Shade", 29, 411, 450, 5},
    {"Grey", "Colorpedia: Grey Shades", "Pick A Grey Color Shade", 20, 413, 550, 5},
    {"White", "Colorpedia: White Shades", "Pick A White Color Shade", 7, 297, 450, 3},
};

class ShadeFamilyTest : public ::testing::TestWithParam<FamilyCase> {
protected:
    // Throws so that a row naming no family fails with that name instead of dereferencing null.
    const ShadeFamily& Family() const {
        const ShadeFamily* family = FindShadeFamily(GetParam().window);
        if (family == nullptr) {
            throw std::runtime_error(std::string("no family ") + GetParam().window);
        }
        return *family;
    }
};

TEST_P(ShadeFamilyTest, TableRowHoldsTheWindowAndChartSettings) {
    const FamilyCase& c = GetParam();
    const ShadeFamily& family = Family();
    EXPECT_EQ(family.caption, c.caption);
    EXPECT_EQ(family.heading, c.heading);
    EXPECT_EQ(family.swatches.size(), c.swatches);
    EXPECT_EQ(family.clientHeight, c.clientHeight);
    // Every chart is 541 pixels wide, whatever the family.
    EXPECT_EQ(family.chartWidth, 541);
    EXPECT_EQ(family.chartHeight, c.chartHeight);
    EXPECT_EQ(family.swatchesPerRow, c.perRow);
    EXPECT_EQ(Joined(family), kExpectedNames.at(c.window));
    EXPECT_FALSE(family.information.empty());
    EXPECT_NE(family.information.find("color-name-list"), std::string_view::npos)
        << "the paragraph names where the swatch values come from";
    for (const ShadeSwatch& swatch : family.swatches) {
        // Masking off the low 24 bits leaves only the top byte, which must be zero for each stored
        // swatch value.
        EXPECT_EQ(swatch.value & ~0x00FFFFFF, 0) << swatch.name << " is a plain RGB value";
    }
}

TEST_P(ShadeFamilyTest, EverySwatchPixelHoldsExactlyTheTableValue) {
    const ShadeFamily& family = Family();
    const ShadeChart chart = DrawShadeChart(family);
    ASSERT_EQ(chart.image.size(), QSize(family.chartWidth, family.chartHeight));
    ASSERT_EQ(chart.swatches.size(), family.swatches.size());
    for (std::size_t i = 0; i < chart.swatches.size(); ++i) {
        const QRect& rect = chart.swatches[i];
        const PackedColor expected = family.swatches[i].value;
        // The rectangle must lie wholly inside the image before its pixels are read.
        ASSERT_TRUE(chart.image.rect().contains(rect)) << family.swatches[i].name;
        EXPECT_EQ(PixelAt(chart.image, rect.center()), expected) << family.swatches[i].name;
        // Edges too: no smoothing may blend a swatch into its frame.
        int wrong = 0;
        // QRect's right() and bottom() are inclusive, so these loops visit every pixel of the
        // swatch.
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                wrong += PixelAt(chart.image, QPoint(x, y)) != expected ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << family.swatches[i].name;
    }
}

TEST_P(ShadeFamilyTest, SwatchesFormRowsOfTheFamilysWidth) {
    const ShadeFamily& family = Family();
    const ShadeChart chart = DrawShadeChart(family);
    const int perRow = family.swatchesPerRow;
    for (std::size_t i = 0; i < chart.swatches.size(); ++i) {
        const QRect& rect = chart.swatches[i];
        EXPECT_EQ(rect.height(), 20);
        // Five-a-row swatches must be 99 to 111 pixels wide; the three-a-row White chart's
        // swatches must be wider than 130.
        if (perRow == 5) {
            EXPECT_NEAR(rect.width(), 105, 6);
        } else {
            EXPECT_GT(rect.width(), 130) << "three a row are wider";
        }
        // A swatch that is not first in its row is checked against its left neighbour: same top
        // and at least one pixel between them. With five a row, index 7 is checked against index
        // 6.
        if (i % perRow != 0) {
            const QRect& left = chart.swatches[i - 1];
            EXPECT_EQ(rect.top(), left.top());
            EXPECT_GT(rect.left(), left.right() + 1) << "apart from the one on its left";
        } else if (i > 0) {
            EXPECT_GT(rect.top(), chart.swatches[i - 1].bottom() + 10)
                << "a new row leaves room for the names";
        }
    }
}

TEST_P(ShadeFamilyTest, ContentEndsInsideTheWindow) {
    const ShadeFamily& family = Family();
    const ShadeChart chart = DrawShadeChart(family);
    // The window shows no more than the smaller of client height and chart height; for red,
    // min(453, 450) = 450, so contentBottom must lie between 438 and 450.
    const int visible = std::min(family.clientHeight, family.chartHeight);
    EXPECT_LE(chart.contentBottom, visible);
    // The window's height is fixed: the content fills it down to a narrow margin, leaving no
    // blank band under the information text.
    EXPECT_GE(chart.contentBottom, visible - 12) << "blank under the content";
    EXPECT_GT(chart.contentBottom, chart.swatches.back().bottom());
    // Below the content the picture is blank ground.
    for (int y = chart.contentBottom; y < chart.image.height(); y += 3) {
        for (int x = 0; x < chart.image.width(); x += 7) {
            ASSERT_EQ(PixelAt(chart.image, QPoint(x, y)), 0x00FFFFFF) << x << ", " << y;
        }
    }
    // Text was drawn in the information area.
    int inked = 0;
    // Counts non-white pixels from three rows under the last swatch down to contentBottom; more
    // than 500 show that the information text was drawn.
    for (int y = chart.swatches.back().bottom() + 3; y < chart.contentBottom; ++y) {
        for (int x = 0; x < chart.image.width(); ++x) {
            inked += PixelAt(chart.image, QPoint(x, y)) != 0x00FFFFFF ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 500);
}

// A family's texts are drawn once and kept: later paintings, and paintings for a screen of
// another pixel ratio in between, must neither reuse the wrong size nor blur the text.
TEST_P(ShadeFamilyTest, LaterPaintingsAndOtherPixelRatiosShowTheSameChart) {
    const ShadeFamily& family = Family();
    const QImage first = DrawShadeChart(family).image;

    // Twice the pixels in each direction, and the pixel ratio of 2 lets the painter work in the
    // chart's own logical coordinates.
    QImage doubled(QSize(family.chartWidth, family.chartHeight) * 2, QImage::Format_RGB32);
    doubled.setDevicePixelRatio(2);
    {
        QPainter painter(&doubled);
        PaintShadeChart(painter, family);
    }
    // Drawn at its own resolution: neighbouring device pixels of the text differ, where an
    // enlarged copy of the chart would repeat each pixel.
    const QRect swatch = ShadeSwatchRects(family).front();
    // Device pixels are logical points doubled, so the first swatch's centre times two must hold
    // its value.
    EXPECT_EQ(PixelAt(doubled, swatch.center() * 2), family.swatches.front().value);
    int differing = 0;
    for (int y = 0; y + 1 < family.chartHeight; y += 2) {
        for (int x = 0; x + 1 < family.chartWidth; x += 2) {
            // Compares each pair of horizontally adjacent device pixels at even positions; an
            // enlarged copy of the chart would make both pixels of every pair equal.
            differing += doubled.pixel(2 * x, 2 * y) != doubled.pixel(2 * x + 1, 2 * y) ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 100) << "the text was drawn for the doubled pixels, not enlarged";

    // Drawing again at the normal ratio after the doubled painting must give the first image, so
    // nothing kept from the doubled painting carries over.
    EXPECT_EQ(DrawShadeChart(family).image, first);
}

// Each instance is named after its window name, which then appears in the test names.
INSTANTIATE_TEST_SUITE_P(Families, ShadeFamilyTest, ::testing::ValuesIn(kFamilyCases),
                         [](const auto& info) { return std::string(info.param.window); });

TEST(ShadeFamilies, ElevenFamiliesWithDistinctWindowsAndLinks) {
    const auto families = ShadeFamilies();
    ASSERT_EQ(families.size(), 11u);
    // Sets drop duplicates, so eleven entries in each show that all window names and all link
    // names are distinct.
    std::set<std::string_view> windows, links;
    for (const ShadeFamily& family : families) {
        windows.insert(family.window);
        links.insert(family.linkName);
        // The first 12 characters must be "Colorpedia: ", counting the colon and the space.
        EXPECT_EQ(family.caption.substr(0, 12), "Colorpedia: ");
    }
    EXPECT_EQ(windows.size(), 11u);
    EXPECT_EQ(links.size(), 11u);
    EXPECT_EQ(FindShadeFamily("Violet"), nullptr) << "the window is named Voliet";
    EXPECT_EQ(FindShadeFamily(""), nullptr);
}

TEST(ShadeFamilies, LinkColoursAndBackgrounds) {
    // Expected colours for the ten families stored directly; at() throws for any other window
    // name, which fails the test.
    const std::map<std::string_view, PackedColor> colours = {
        {"red", 0x000000FF},    {"Orange", 0x000080FF}, {"Yellow", 0x0000C0C0},
        {"green", 0x0000C000},  {"Cyan", 0x00C0C000},   {"blue", 0x00FF0000},
        {"Voliet", 0x00C000C0}, {"Pink", 0x00FF00FF},   {"Brown", 0x00004080},
        {"Grey", 0x00404040}};
    for (const ShadeFamily& family : ShadeFamilies()) {
        if (family.window == "White") {
            ASSERT_TRUE(IsSystemColourReference(family.linkColour));
            EXPECT_EQ(SystemColourIndex(family.linkColour), 10u) << "active border";
        } else {
            EXPECT_EQ(family.linkColour, colours.at(family.window)) << family.window;
        }
        // Exactly these four families use the button-face background, and every other uses white.
        const bool buttonFace = family.window == "blue" || family.window == "green" ||
                                family.window == "Brown" || family.window == "Cyan";
        EXPECT_EQ(family.background,
                  buttonFace ? ShadeBackground::ButtonFace : ShadeBackground::White)
            << family.window;
    }
}

} // namespace
} // namespace korvell
