/*
 * Drives the Colorpedia window registry through its public calls and checks the windows it builds:
 * the welcome page with its labels, banner and eleven family links, and the shade windows those
 * links open. Each fixture test gets a fresh ColorpediaWindows built over fixed system colours and
 * a load hook that records every window's object name. The count of loads therefore shows how
 * often a window was constructed. Teardown destroys the registry, flushes deferred deletions and
 * expects no shade window left at top level. Clicks go through QTest, and pictures are compared
 * through grab(), so rendering is checked as well as state.
 */
#include "artwork_resources.h"
#include "platform/fonts.h"
#include "platform/qt/qt_system_colours.h"
#include "platform/system_colours.h"
#include "ui/colorpedia/colorpedia.h"
#include "ui/colorpedia/colorpedia_windows.h"
#include "ui/colorpedia/shade_chart.h"
#include "ui/colorpedia/shade_chart_data.h"
#include "ui/colorpedia/shade_window.h"
#include "ui/widgets/link_label.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvell {
namespace {

// Returned for ActiveBorder and ButtonFace by the fixed colours below; tests compare the White
// link colour and button-face backgrounds against these exact values.
constexpr PackedColor kActiveBorder = 0x00B4B4B4;
constexpr PackedColor kButtonFace = 0x00C8D0D4;

// Fixed system colours, so that the checks do not depend on the desktop's palette.
class FixedSystemColours : public SystemColours {
public:
    // Any other index below SysColour::Count gets one shared value, and anything from Count
    // upwards gets 0, so every lookup is answered without reading the desktop.
    PackedColor Lookup(std::uint32_t index) const override {
        switch (index) {
        case SysColour::ActiveBorder:
            return kActiveBorder;
        case SysColour::ButtonFace:
            return kButtonFace;
        default:
            return index < SysColour::Count ? 0x00102030 : 0;
        }
    }
};

// Packs red into the low byte, green into the next and blue above, as PackedColor values are
// stored, and drops alpha; for example red 0x12, green 0x34, blue 0x56 gives 0x00563412.
PackedColor Packed(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

// Built from pointer and length rather than as a terminated string, since a string_view need not
// end in a null.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Delivers pending deferred-delete events explicitly, so windows released with deleteLater are
// gone before ShadeWindows() or OpenShade() are checked; the remaining posted events are processed
// after that.
void ProcessDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Every top-level shade window that exists, visible or not.
std::vector<ShadeWindow*> ShadeWindows() {
    std::vector<ShadeWindow*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // qobject_cast skips every other top-level widget, including the Colorpedia page, which
        // the tests show is not counted among the eleven.
        if (auto* shade = qobject_cast<ShadeWindow*>(widget)) {
            found.push_back(shade);
        }
    }
    return found;
}

class ColorpediaTest : public ::testing::Test {
protected:
    // As the program does before its first window.
    static void SetUpTestSuite() { InstallFontSubstitutions(); }

    // The hook appends the object name of each window it is given; tests read loaded to tell a
    // newly built window from one that is only shown again.
    void SetUp() override {
        windows = std::make_unique<ColorpediaWindows>(
            colours, [this](QWidget* window) { loaded.push_back(window->objectName()); });
    }
    // The registry is destroyed before deletions are flushed, so the final check tests that its
    // destructor closes every window still open, including those a failed test left behind.
    void TearDown() override {
        windows.reset();
        ProcessDeletes();
        EXPECT_TRUE(ShadeWindows().empty()) << "the registry closes what is still open";
    }

    // Shows the page, creating it when none is open; tests use the returned pointer directly.
    Colorpedia* Open() { return windows->ShowColorpedia(); }

    // Throws instead of returning null, so a missing link ends the test with its name rather than
    // with a null dereference.
    LinkLabel* Link(Colorpedia* page, const ShadeFamily& family) {
        auto* link = page->findChild<LinkLabel*>(Text(family.linkName));
        if (link == nullptr) {
            throw std::runtime_error("no link " + std::string(family.linkName));
        }
        return link;
    }

    // A default, null point stands for the widget's centre, so a click at exactly (0, 0) cannot be
    // asked for; any other point is in widget coordinates.
    void Click(QWidget* widget, QPoint at = {}) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    }

    // Destroyed in reverse order, so windows goes before loaded and colours, which the registry
    // and its hook use; TearDown also resets windows earlier.
    FixedSystemColours colours;
    std::vector<QString> loaded;
    std::unique_ptr<ColorpediaWindows> windows;
};

// Checks the page's fixed attributes; loaded must hold exactly one name, showing that the hook ran
// for this window and for no other.
TEST_F(ColorpediaTest, WindowSettings) {
    Colorpedia* page = Open();
    EXPECT_EQ(page->objectName(), "Colorpedia");
    EXPECT_EQ(page->windowTitle(), "Korvell Color Picker: Colorpedia");
    EXPECT_EQ(page->size(), QSize(605, 348));
    EXPECT_EQ(page->minimumSize(), page->maximumSize()) << "fixed size";
    EXPECT_FALSE(page->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(Packed(page->palette().color(QPalette::Window)), 0x00FFFFFFu);
    EXPECT_EQ(loaded, std::vector<QString>{"Colorpedia"}) << "icon hook ran once at load";
}

// A fixed border with a close and a minimise box but no maximise box, on Colorpedia and on every
// shade window. Without the customising hint the desktop would put its own buttons on instead.
TEST_F(ColorpediaTest, ColorpediaAndEveryShadeWindowMinimiseButDoNotMaximise) {
    // Starts with the page, then adds one shade window per family, so the page and every shade
    // window get the same checks.
    std::vector<QWidget*> opened{Open()};
    for (const ShadeFamily& family : ShadeFamilies()) {
        opened.push_back(windows->ShowShade(family.window));
    }
    for (const QWidget* window : opened) {
        ASSERT_NE(window, nullptr);
        SCOPED_TRACE(window->objectName().toStdString());
        const Qt::WindowFlags flags = window->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    }
}

// One expected label: object name, geometry in page coordinates, and whether it is bold and
// word-wrapped.
struct LabelCase {
    const char* name;
    QRect geometry;
    bool bold;
    bool wraps;
};

TEST_F(ColorpediaTest, LabelsSitWhereTheLayoutPutsThem) {
    Colorpedia* page = Open();
    const LabelCase cases[] = {
        {"Colorpedia", QRect(8, 72, 641, 17), true, false},
        {"Label2", QRect(8, 96, 593, 65), false, true},
        {"Label3", QRect(8, 176, 641, 17), true, false},
        {"Label4", QRect(8, 200, 593, 41), false, true},
        {"Label5", QRect(8, 256, 313, 17), true, false},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* label = page->findChild<QLabel*>(c.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->geometry(), c.geometry);
        // Every label uses the same pixel size; only weight and wrapping differ between them.
        EXPECT_EQ(label->font().pixelSize(), kPixels8_25pt);
        EXPECT_EQ(label->font().bold(), c.bold);
        EXPECT_EQ(label->wordWrap(), c.wraps);
        EXPECT_FALSE(label->autoFillBackground()) << "transparent";
        // The text fits in its place (nothing cut off at the bottom).
        EXPECT_LE(label->heightForWidth(label->width()), label->height() + (c.wraps ? 0 : 4))
            << QFontInfo(label->font()).family().toStdString();
    }
    EXPECT_EQ(page->findChild<QLabel*>("Colorpedia")->text(), "Welcome To The World Of Colors!");
    EXPECT_EQ(page->findChild<QLabel*>("Label3")->text(), "What Is Colorpedia?");
    EXPECT_EQ(page->findChild<QLabel*>("Label5")->text(), "Select A Color Shade:");
    EXPECT_EQ(page->findChild<QLabel*>("Label4")->text(),
              "Colorpedia contains a massive collection of different (and named) color shades, "
              "to aid you in selecting the correct color that you are after. Simply launch the "
              "color shades that you wish to select and using Korvell Color Picker's features "
              "you can select, adjust and get the value of your desired color shade. ");
    const QString intro = page->findChild<QLabel*>("Label2")->text();
    // The intro paragraph is checked by a length within 15 characters of 571 and a few key words,
    // not word for word.
    EXPECT_NEAR(intro.size(), 571, 15);
    for (const char* word : {"perceive", "spectrum", "receptors", "RGB", "HSV"}) {
        EXPECT_TRUE(intro.contains(QLatin1String(word))) << word;
    }

    auto* image = page->findChild<QLabel*>("Image1");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->geometry(), QRect(0, 0, 900, 62));
    const QImage shot = page->grab().toImage();
    // The banner is optional: when its file exists the label must hold a pixmap, otherwise a
    // sample point inside the 900 by 62 image label must be plain white.
    if (QFile::exists(QString::fromLatin1(artwork::kColorpediaBanner))) {
        EXPECT_FALSE(image->pixmap().isNull());
    } else {
        EXPECT_EQ(Packed(shot.pixelColor(300, 30)), 0x00FFFFFFu) << "a plain white banner place";
    }

    auto* line = page->findChild<QFrame*>("Line1");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->geometry(), QRect(8, 272, 585, 1));
    // Line1 spans x from 8 to 592 (8 + 585 - 1) on row 272, so both end pixels must be dark and
    // row 273 beneath must stay white.
    EXPECT_EQ(Packed(shot.pixelColor(8, 272)), 0x00404040u);
    EXPECT_EQ(Packed(shot.pixelColor(592, 272)), 0x00404040u);
    EXPECT_EQ(Packed(shot.pixelColor(300, 273)), 0x00FFFFFFu);
}

TEST_F(ColorpediaTest, LinksFollowTheFamilyTable) {
    Colorpedia* page = Open();
    // Eleven links, one for each family in the table.
    EXPECT_EQ(page->findChildren<LinkLabel*>().size(), 11);
    for (const ShadeFamily& family : ShadeFamilies()) {
        SCOPED_TRACE(std::string(family.linkName));
        LinkLabel* link = Link(page, family);
        EXPECT_EQ(link->text(), Text(family.linkText));
        EXPECT_EQ(link->pos(), QPoint(family.linkX, family.linkY));
        EXPECT_EQ(link->size(), link->sizeHint()) << "sized to its text";
        // A link may extend at most 152 pixels from its own x, which keeps it from running into
        // the link in the column to its right.
        EXPECT_LE(link->x() + link->width(), family.linkX + 152) << "clear of the next column";
        EXPECT_EQ(link->font().family(), kVerdanaFamily);
        EXPECT_EQ(link->font().pixelSize(), kPixels6_75pt);
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->cursor().shape(), HandCursor().shape());
        // White's link colour is a system colour reference, which FixedSystemColours resolves to
        // kActiveBorder; every other family's colour is used as stored.
        const PackedColor expected = family.window == "White" ? kActiveBorder : family.linkColour;
        EXPECT_EQ(Packed(link->palette().color(QPalette::WindowText)),
                  static_cast<unsigned>(expected));
    }
}

// The contrast of a colour against white, as the ratio of the two relative luminances: 1 for
// white itself, 21 for black.
double ContrastWithWhite(const QColor& colour) {
    // Turns an 8-bit channel into linear light: values up to 10 of 255 (0.03928 scaled) fall on
    // the straight part, higher ones on the 2.4 power curve, so 255 gives exactly 1.
    const auto linear = [](double channel) {
        channel /= 255.0;
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const double luminance = 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
                             0.0722 * linear(colour.blue());
    // 0.05 is added to both luminances before the ratio is taken, with white's luminance of 1 on
    // top.
    return 1.05 / (luminance + 0.05);
}

// With the desktop's own system colours, no link of the white page is paler than the palest of
// the family colours it shows anyway (the yellow one): the link drawn in a system colour, "View
// White Color Shades", included.
TEST(ColorpediaLinkColours, EveryLinkReadsOnTheWhitePage) {
    // Without the fixture, this test installs the font substitutions itself and builds its own
    // registry from the desktop's real colours, with an empty load hook.
    InstallFontSubstitutions();
    QtSystemColours desktop;
    ColorpediaWindows windows(desktop, {});
    Colorpedia* page = windows.ShowColorpedia();
    // Starts at 21, the highest possible ratio, then keeps the lowest ratio among the stored
    // family colours; system-colour references are skipped because their value depends on the
    // desktop.
    double palestFamilyColour = 21;
    for (const ShadeFamily& family : ShadeFamilies()) {
        if (!IsSystemColourReference(family.linkColour)) {
            palestFamilyColour =
                std::min(palestFamilyColour, ContrastWithWhite(ToQColor(family.linkColour)));
        }
    }
    for (const ShadeFamily& family : ShadeFamilies()) {
        auto* link = page->findChild<LinkLabel*>(Text(family.linkName));
        ASSERT_NE(link, nullptr) << family.linkName;
        const QColor colour = link->palette().color(QPalette::WindowText);
        EXPECT_GE(ContrastWithWhite(colour), palestFamilyColour)
            << family.linkName << " drawn in " << colour.name().toStdString();
    }
}

// Whether a link shows its dotted focus frame: the frame is the only thing drawn in the link's
// top row of pixels.
bool ShowsFocusFrame(LinkLabel* link) {
    // Only the top row is scanned, and only an exact match with the text colour counts, so
    // antialiased text never counts as a frame.
    const QImage shot = link->grab().toImage();
    const QColor colour = link->palette().color(QPalette::WindowText);
    for (int x = 0; x < shot.width(); ++x) {
        if (shot.pixelColor(x, 0) == colour) {
            return true;
        }
    }
    return false;
}

TEST_F(ColorpediaTest, TheFocusFrameWaitsForTheKeyboard) {
    Colorpedia* page = Open();
    // The page must be made active before focusWidget() reports the link inside it.
    QApplication::setActiveWindow(page);
    auto* focused = qobject_cast<LinkLabel*>(QApplication::focusWidget());
    ASSERT_NE(focused, nullptr) << "a link takes the focus as the page opens";
    EXPECT_FALSE(ShowsFocusFrame(focused)) << focused->objectName().toStdString();

    // Tab moves the focus by keyboard, and that is when the frame must appear on the newly focused
    // link.
    QTest::keyClick(page, Qt::Key_Tab);
    auto* tabbedTo = qobject_cast<LinkLabel*>(QApplication::focusWidget());
    ASSERT_NE(tabbedTo, nullptr);
    ASSERT_NE(tabbedTo, focused);
    EXPECT_TRUE(ShowsFocusFrame(tabbedTo)) << tabbedTo->objectName().toStdString();
}

TEST_F(ColorpediaTest, TwoClicksOnEachLinkOpenOneWindowEach) {
    Colorpedia* page = Open();
    for (const ShadeFamily& family : ShadeFamilies()) {
        SCOPED_TRACE(std::string(family.window));
        // OpenShade only looks up an open window and creates none, so it shows whether the first
        // click made one and whether the second reused it.
        Click(Link(page, family));
        ShadeWindow* first = windows->OpenShade(family.window);
        ASSERT_NE(first, nullptr);
        Click(Link(page, family));
        EXPECT_EQ(windows->OpenShade(family.window), first) << "shown again, not a second one";
        EXPECT_TRUE(first->isVisible());
        // Compared by address: the window must refer to the table's own entry, not to a copy of
        // it.
        EXPECT_EQ(&first->Family(), &family);
        EXPECT_EQ(first->windowTitle(), Text(family.caption));
    }
    EXPECT_EQ(ShadeWindows().size(), 11u);
    // Twelve loads are the page plus the eleven shade windows, each loaded once; the second clicks
    // add none.
    EXPECT_EQ(loaded.size(), 12u) << "each window loaded once";
}

TEST_F(ColorpediaTest, AllTwelveOpenTogetherAndClosingColorpediaLeavesShadesOpen) {
    Colorpedia* page = Open();
    for (const ShadeFamily& family : ShadeFamilies()) {
        Click(Link(page, family));
    }
    EXPECT_TRUE(page->isVisible());
    for (ShadeWindow* shade : ShadeWindows()) {
        EXPECT_TRUE(shade->isVisible()) << shade->objectName().toStdString();
        EXPECT_TRUE(shade->isWindow());
        // Shades have no parent widget, so closing the page cannot take them down with it.
        EXPECT_EQ(shade->parentWidget(), nullptr);
    }
    ASSERT_EQ(ShadeWindows().size(), 11u);

    page->close();
    ProcessDeletes();
    // After the flush the registry reports no page, showing that the window was destroyed rather
    // than only hidden.
    EXPECT_EQ(windows->OpenColorpedia(), nullptr) << "closing destroys it";
    EXPECT_EQ(ShadeWindows().size(), 11u);
    for (ShadeWindow* shade : ShadeWindows()) {
        EXPECT_TRUE(shade->isVisible());
    }

    // CloseAll must close the shades that remain after the page is gone.
    windows->CloseAll();
    ProcessDeletes();
    EXPECT_TRUE(ShadeWindows().empty());
}

TEST_F(ColorpediaTest, ClosedWindowsOpenAfreshOnTheNextClick) {
    ShadeWindow* red = windows->ShowShade("red");
    ASSERT_NE(red, nullptr);
    // The first window's picture is kept, so the recreated window can be compared with it pixel
    // for pixel.
    const QImage before = red->grab().toImage();
    red->close();
    ProcessDeletes();
    EXPECT_EQ(windows->OpenShade("red"), nullptr);
    EXPECT_TRUE(ShadeWindows().empty());

    ShadeWindow* again = windows->ShowShade("red");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->grab().toImage(), before) << "looks exactly as the first time";
    // Two loads of "red" show that the second ShowShade built a new window instead of reviving the
    // closed one.
    EXPECT_EQ(loaded, (std::vector<QString>{"red", "red"}));

    // The same close-and-reopen cycle is then run on the page.
    Colorpedia* page = Open();
    page->close();
    ProcessDeletes();
    Colorpedia* reopened = Open();
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->isVisible());
    EXPECT_EQ(windows->OpenColorpedia(), reopened);
}

TEST_F(ColorpediaTest, UnknownWindowNameOpensNothing) {
    // Lookup is by exact window name; "Violet" and the empty string match no family and create
    // nothing.
    EXPECT_EQ(windows->ShowShade("Violet"), nullptr);
    EXPECT_EQ(windows->ShowShade(""), nullptr);
    EXPECT_TRUE(ShadeWindows().empty());
}

TEST_F(ColorpediaTest, FailingLoadHookStillOpensTheWindow) {
    // Replaces the fixture's registry, so teardown still checks this one; the hook throws for
    // every window, and both kinds must still be created and shown.
    windows = std::make_unique<ColorpediaWindows>(
        colours, [](QWidget*) { throw std::runtime_error("no icon"); });
    ShadeWindow* shade = windows->ShowShade("Grey");
    ASSERT_NE(shade, nullptr);
    EXPECT_TRUE(shade->isVisible());
    ASSERT_NE(windows->ShowColorpedia(), nullptr);
}

TEST_F(ColorpediaTest, ShadeWindowsShowTheirChartsLosslesslyAtNaturalSize) {
    for (const ShadeFamily& family : ShadeFamilies()) {
        SCOPED_TRACE(std::string(family.window));
        ShadeWindow* shade = windows->ShowShade(family.window);
        ASSERT_NE(shade, nullptr);
        // The window is fixed at the family's client height, which can be smaller or larger than
        // its chart's height.
        EXPECT_EQ(shade->size(), QSize(kShadeClientWidth, family.clientHeight));
        EXPECT_EQ(shade->minimumSize(), shade->maximumSize());
        auto* image = shade->findChild<QLabel*>("Image1");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->geometry(), QRect(0, 0, family.chartWidth, family.chartHeight));
        // The whole chart, pixel for pixel, also what the window cuts off below.
        EXPECT_EQ(image->grab().toImage().convertToFormat(QImage::Format_RGB32),
                  DrawShadeChart(family).image);
        EXPECT_FALSE(image->hasScaledContents());

        const QImage shot = shade->grab().toImage();
        ASSERT_EQ(shot.size(), QSize(kShadeClientWidth, family.clientHeight));
        const PackedColor background =
            family.background == ShadeBackground::ButtonFace ? kButtonFace : 0x00FFFFFF;
        // Column 541 lies just right of the 541-pixel-wide chart (columns 0 to 540), so it shows
        // the window's own background: button face or white, depending on the family.
        EXPECT_EQ(Packed(shot.pixelColor(541, family.clientHeight / 2)),
                  static_cast<unsigned>(background))
            << "the background shows in the last column";
        ASSERT_EQ(shade->SwatchRects().size(), family.swatches.size());
        for (std::size_t i = 0; i < family.swatches.size(); ++i) {
            // Swatch rectangles are in window coordinates, and each centre pixel must hold the
            // table value exactly.
            EXPECT_EQ(Packed(shot.pixelColor(shade->SwatchRects()[i].center())),
                      static_cast<unsigned>(family.swatches[i].value))
                << family.swatches[i].name;
        }
    }
}

TEST_F(ColorpediaTest, ClicksInAShadeWindowDoNothing) {
    ShadeWindow* blue = windows->ShowShade("blue");
    const QImage before = blue->grab().toImage();
    for (const QRect& swatch : blue->SwatchRects()) {
        Click(blue->findChild<QLabel*>("Image1"), swatch.center());
    }
    // (541, 10) lies in the background column to the right of the chart.
    Click(blue, QPoint(541, 10));
    ProcessDeletes();
    // After the clicks and a flush, the same window is still registered, no other window has
    // opened, the page is still closed and the picture is unchanged.
    EXPECT_EQ(windows->OpenShade("blue"), blue);
    EXPECT_TRUE(blue->isVisible());
    EXPECT_EQ(ShadeWindows().size(), 1u);
    EXPECT_EQ(windows->OpenColorpedia(), nullptr);
    EXPECT_EQ(blue->grab().toImage(), before);
}

} // namespace
} // namespace korvell
