// The main window's layout: the geometry other behaviour depends on, captions, the controls
// below the client area and the state before the start-up runs.

#include "form1_fixture.h"

#include "ui/widgets/chameleon_button.h"
#include "ui/widgets/link_label.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

namespace korvell::test {
namespace {

// Position of a control relative to the window's client area.
QRect WindowRect(const QWidget* window, const QWidget* control) {
    // mapTo walks up the parent chain, so a control nested in containers (Frame1, then Picture3)
    // still gets its offset from the window's client area, not from its own parent.
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

// An expected rectangle is compared whole, so a correct position with a wrong size still fails.
struct Placement {
    const char* name;
    QRect inWindow; // left, top, width, height relative to Form1
};

// These rectangles are what other tests click into. For example, the bars' 163 x 16 size is where
// the press test's x of 158 (right arrow), 120 (track) and 4 (left arrow) come from.
TEST_F(Form1Test, ControlsSitWhereTheLayoutPutsThem) {
    // Containers: Frame6 (8, 72), Frame1 (8, 336) > Picture3 (+8, +16), Frame7 (8, 544).
    const Placement placements[] = {
        {"Label30", {640, 0, 97, 25}},
        {"Frame6", {8, 72, 729, 257}},
        {"Frame1", {8, 336, 729, 201}},
        {"Frame7", {8, 544, 729, 81}},
        {"p1", {16, 88, 712, 136}},
        {"Picture2", {24, 248, 537, 25}},
        {"cmdScreen", {16, 288, 337, 33}},
        {"Label10", {352, 298, 57, 17}},
        {"chameleonButton2", {408, 288, 321, 33}},
        {"Picture3", {16, 352, 713, 177}},
        {"Frame2", {16, 352, 273, 153}},
        {"PicPallet", {24, 368, 256, 128}},
        {"Frame3", {296, 352, 225, 177}},
        {"hsbred", {344, 376, 163, 16}},
        {"hsbgreen", {344, 400, 163, 16}},
        {"hsbblue", {344, 424, 163, 16}},
        {"txtrgb(0)", {376, 448, 32, 19}},
        {"txtrgb(1)", {429, 448, 32, 19}}, // 1990 twips: 132.7 px
        {"txtrgb(2)", {480, 448, 32, 18}},
        {"Text1", {376, 472, 33, 19}},
        {"Text3", {480, 472, 33, 19}},
        {"txt_C", {320, 496, 33, 19}},
        {"txt_K", {480, 496, 33, 19}},
        {"Frame4", {528, 352, 105, 121}},
        {"PicGrad", {536, 368, 89, 96}},
        {"Frame5", {640, 352, 89, 121}},
        {"PicView", {648, 368, 73, 82}},
        {"lstOp", {16, 576, 377, 43}},
        {"txtShCol", {400, 576, 329, 19}},
    };
    // The ASSERT ends the test on the first name that finds no control, before WindowRect could
    // dereference a null pointer.
    for (const Placement& p : placements) {
        const QWidget* control = Find(QLatin1String(p.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(WindowRect(form.get(), control), p.inWindow) << p.name;
    }

    // Only the top-left corner is compared for these labels. Label4's width, 195, is the one size
    // checked, just after the loop.
    const struct {
        const char* name;
        QPoint topLeft;
    } links[] = {
        {"Label11", {24, 232}}, {"Label8", {576, 235}},  {"Label12", {576, 255}},
        {"Label2", {24, 512}},  {"Label3", {184, 512}},  {"Label1", {650, 453}},
        {"Label6", {528, 480}}, {"Label4", {528, 496}},  {"Label5", {528, 512}},
        {"Label7", {400, 600}}, {"Label13", {16, 560}},  {"Label25", {400, 560}},
        {"Label9", {304, 376}}, {"Label14", {304, 398}}, {"Label15", {304, 422}},
    };
    for (const auto& link : links) {
        EXPECT_EQ(Find(QLatin1String(link.name))->mapTo(form.get(), QPoint(0, 0)), link.topLeft)
            << link.name;
    }
    EXPECT_EQ(Find(QStringLiteral("Label4"))->width(), 195);
}

// The minimum and maximum both equal the size, so the client area cannot be resized. The close
// button is the only title-bar button asserted to be present.
TEST_F(Form1Test, WindowHasAFixedClientAreaWithoutMinimiseOrMaximise) {
    EXPECT_EQ(form->size(), QSize(744, 633));
    EXPECT_EQ(form->minimumSize(), QSize(744, 633));
    EXPECT_EQ(form->maximumSize(), QSize(744, 633));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Korvell Color Picker"));
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
}

// Each control here is a direct child of the form with y at or beyond 633, the client height. It
// lies outside the visible area but stays in the widget tree.
TEST_F(Form1Test, ScratchControlsLieBelowTheClientArea) {
    for (const char* name : {"txtHex(0)", "txtHex(1)", "txtHex(2)", "txtHex(3)", "txtHex(4)",
                             "Text4", "p2", "PicCol"}) {
        const QWidget* control = Find(QLatin1String(name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget(), form.get()) << name;
        EXPECT_GE(control->y(), 633) << name;
        // Not hidden, though out of the focus order: they still hold the values the window keeps.
        EXPECT_FALSE(control->isHidden()) << name;
    }
    // Of the hexadecimal fields, 0 and 4 are read-only and 1 and 2 are editable, matching the
    // entry test where only fields 1 and 2 set a channel. Field 3 is not checked here.
    EXPECT_EQ(Field(QStringLiteral("txtHex(0)"))->maxLength(), 2);
    EXPECT_TRUE(Field(QStringLiteral("txtHex(0)"))->isReadOnly());
    EXPECT_FALSE(Field(QStringLiteral("txtHex(1)"))->isReadOnly());
    EXPECT_FALSE(Field(QStringLiteral("txtHex(2)"))->isReadOnly());
    EXPECT_TRUE(Field(QStringLiteral("txtHex(4)"))->isReadOnly());
    EXPECT_EQ(Surface(QStringLiteral("p2"))->size(), QSize(32, 29));
    EXPECT_EQ(Surface(QStringLiteral("PicCol"))->size(), QSize(32, 32));
}

// Captions are compared character for character against the stored strings, so any change in
// spacing or case fails.
TEST_F(Form1Test, CaptionsAreKeptVerbatim) {
    auto* capture = Find<ChameleonButton>(QStringLiteral("cmdScreen"));
    // Stored with the doubled ampersand, which the button shows as one "&" with no access key.
    EXPECT_EQ(capture->text(),
              QStringLiteral("Choose From Your Screen (Hold Mouse && Drag Over Area)"));
    EXPECT_EQ(Find<QGroupBox>(QStringLiteral("Frame6"))->title(),
              QStringLiteral("Pick Your Color"));
    EXPECT_EQ(Find<QLabel>(QStringLiteral("Label12"))->text(),
              QStringLiteral("Switch WebSafe Colors To ON"));
    EXPECT_EQ(Find<QLabel>(QStringLiteral("Label7"))->text(),
              QStringLiteral("Copy This Value To Clipboard"));
    EXPECT_EQ(Find<QLabel>(QStringLiteral("Label5"))->text(),
              QStringLiteral("Cannot Decide? Launch Colorpedia"));
    // Each row pairs a radio button's object name with its expected caption.
    const char* zoomCaptions[][2] = {
        {"Option1", "450%"}, {"Option7", "150%"}, {"Option8", "100%"}, {"Option11", "50%"}};
    for (const auto& zoom : zoomCaptions) {
        EXPECT_EQ(Find<QRadioButton>(QLatin1String(zoom[0]))->text(), QLatin1String(zoom[1]));
    }
}

// Each colour literal goes through ToQColor and is compared with the label palette's WindowText
// entry. The cursor is compared by shape only.
TEST_F(Form1Test, LinksAreUnderlinedInTheirColoursWithAHandCursor) {
    const struct {
        const char* name;
        PackedColor colour;
    } links[] = {
        {"Label8", 0x00D77800}, {"Label12", 0x00ABABAB}, {"Label11", 0x00ABABAB},
        {"Label4", 0x00ABABAB}, {"Label5", 0x00C000C0},  {"Label7", 0x00D77800},
        {"Label2", 0x00D77800}, {"Label1", 0x00D77800},
    };
    for (const auto& link : links) {
        const auto* label = Find<LinkLabel>(QLatin1String(link.name));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->font().underline()) << link.name;
        EXPECT_EQ(label->cursor().shape(), HandCursor().shape()) << link.name;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), ToQColor(link.colour)) << link.name;
    }
    // Plain captions do not act.
    for (const char* name : {"Label10", "Label13", "Label25", "Label16", "Label29"}) {
        // qobject_cast gives null for any widget that is not a LinkLabel, so a plain caption
        // turned into a link fails here.
        EXPECT_EQ(qobject_cast<LinkLabel*>(Find(QLatin1String(name))), nullptr) << name;
    }
}

// Open() is never called, so this is the state the constructor leaves. Text4, the CMYK editing
// flag seen in the entry tests, is the only view that is not empty. An UpdateCount of 0 shows that
// construction runs no refresh.
TEST_F(Form1Test, BeforeTheStartUpEverythingIsBlank) {
    EXPECT_TRUE(Find<QRadioButton>(QStringLiteral("Option8"))->isChecked());
    auto* timer = form->findChild<QTimer*>(QStringLiteral("TmrGrab"));
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_EQ(List()->count(), 0);
    for (const auto& [name, text] : Views()) {
        EXPECT_EQ(text, name == "Text4" ? "0" : "") << name;
    }
    EXPECT_EQ(Bars(), (RGB{0, 0, 0}));
    // pageStep equals singleStep, so a press on the track moves a bar by one, like an arrow. The
    // press test's track case relies on that.
    for (const char* name : {"hsbred", "hsbgreen", "hsbblue"}) {
        const QScrollBar* bar = Bar(QLatin1String(name));
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 255);
        EXPECT_EQ(bar->singleStep(), 1);
        EXPECT_EQ(bar->pageStep(), 1);
    }
    // Before start-up, most surfaces hold a mid grey, p1 is white and p2 is magenta.
    EXPECT_EQ(PixelOf(QStringLiteral("PicGrad"), 40, 40), (RGB{128, 128, 128}));
    EXPECT_EQ(PixelOf(QStringLiteral("PicView"), 10, 10), (RGB{128, 128, 128}));
    EXPECT_EQ(PixelOf(QStringLiteral("PicPallet"), 0, 0), (RGB{128, 128, 128}));
    EXPECT_EQ(PixelOf(QStringLiteral("p1"), 0, 0), (RGB{255, 255, 255}));
    EXPECT_EQ(PixelOf(QStringLiteral("p2"), 0, 0), (RGB{255, 0, 255}));
    // The inner sizes are 4 below the widget sizes for p1 (712 x 136 against 708 x 132) and
    // PicView (73 x 82 against 69 x 78). PicPallet's 256 x 128 equals its widget size.
    EXPECT_EQ(Surface(QStringLiteral("p1"))->InnerSize(), QSize(708, 132));
    EXPECT_EQ(Surface(QStringLiteral("PicView"))->InnerSize(), QSize(69, 78));
    EXPECT_EQ(Surface(QStringLiteral("PicPallet"))->InnerSize(), QSize(256, 128));
    EXPECT_EQ(form->UpdateCount(), 0);
}

// The window is shown with no prior move. The frame centre is compared with the available screen
// geometry to within 1 pixel, allowing for rounding when a size is odd.
TEST_F(Form1Test, FirstShowCentresTheWindow) {
    form->show();
    const QRect screen = form->screen()->availableGeometry();
    EXPECT_NEAR(form->frameGeometry().center().x(), screen.center().x(), 1);
    EXPECT_NEAR(form->frameGeometry().center().y(), screen.center().y(), 1);
}

} // namespace
} // namespace korvell::test
