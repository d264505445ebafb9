// Typing into the RGB, hexadecimal and CMYK fields moves the bars; the fields never hold a
// colour of their own.

#include "form1_fixture.h"

#include <QTest>

namespace korvell::test {
namespace {

TEST_F(Form1Test, RgbFieldTextSetsAllThreeBars) {
    struct Case {
        const char* typed;
        int red;           // the bar afterwards
        const char* shown; // the red field afterwards
    };
    // From (12, 34, 56).
    const Case cases[] = {
        {"256", 255, "255"}, // above 255: rewritten
        {"300", 255, "255"},
        {"12abc", 12, "12abc"}, // no channel change: no refresh, the text stays
        {"12.5", 12, "12.5"},   // halves to even
        {"13.5", 14, "14"},
        {"", 0, "0"}, // cleared: 0, shown by the refresh
        {"  40", 40, "40"},
        {"&H1F", 31, "31"},
        {"-5", 0, "0"},        // below 0: limited, not a failure
        {"70000", 255, "255"}, // beyond 16 bits: limited
        {"-70000", 0, "0"},
        {"1E400", 255, "255"}, // no finite number
    };
    for (const Case& c : cases) {
        Open();
        SetBars(12, 34, 56);
        Type(QStringLiteral("txtrgb(0)"), QLatin1String(c.typed));
        EXPECT_EQ(Bars(), (RGB{c.red, 34, 56})) << c.typed;
        EXPECT_EQ(Text(QStringLiteral("txtrgb(0)")), c.shown) << c.typed;
        EXPECT_EQ(Text(QStringLiteral("txtrgb(1)")), "34") << c.typed;
    }
}

TEST_F(Form1Test, TypedTextStaysUntilTheNextRefresh) {
    Open();
    SetBars(12, 0, 0);
    const int before = form->UpdateCount();
    Type(QStringLiteral("txtrgb(0)"), QStringLiteral("12abc"));
    EXPECT_EQ(form->UpdateCount(), before);
    EXPECT_EQ(Text(QStringLiteral("txtShCol")), "12-0-0");
    EXPECT_EQ(Text(QStringLiteral("txtrgb(0)")), "12abc");
    // The RGB notation takes the texts as they stand.
    form->GetColour(0);
    EXPECT_EQ(Text(QStringLiteral("txtShCol")), "12abc-0-0");
    Type(QStringLiteral("txtrgb(1)"), QStringLiteral("9"));
    EXPECT_EQ(Text(QStringLiteral("txtrgb(0)")), "12");
    EXPECT_EQ(Text(QStringLiteral("txtShCol")), "12-9-0");
}

TEST_F(Form1Test, HexadecimalFieldsZeroToTwoSetTheirChannel) {
    Open();
    Type(QStringLiteral("txtHex(1)"), QStringLiteral("FF"));
    EXPECT_EQ(Bars(), (RGB{0, 255, 0}));
    EXPECT_EQ(Text(QStringLiteral("txtrgb(1)")), "255");
    EXPECT_EQ(Text(QStringLiteral("txtHex(3)")), "FF");
    EXPECT_EQ(Text(QStringLiteral("txtHex(1)")), "FF"); // never written by the window
    Type(QStringLiteral("txtHex(2)"), QStringLiteral("a"));
    EXPECT_EQ(Bars(), (RGB{0, 255, 10}));
    Type(QStringLiteral("txtHex(2)"), QStringLiteral(""));
    EXPECT_EQ(Bars(), (RGB{0, 255, 0}));
    Type(QStringLiteral("txtHex(2)"), QStringLiteral("zz"));
    EXPECT_EQ(Bars(), (RGB{0, 255, 0}));
    // Fields 3 and 4 only show green and blue; a text put there sets nothing.
    Field(QStringLiteral("txtHex(4)"))->setText(QStringLiteral("7F"));
    EXPECT_EQ(Bars(), (RGB{0, 255, 0}));
    EXPECT_EQ(Field(QStringLiteral("txtHex(1)"))->maxLength(), 2);
}

TEST_F(Form1Test, CmykKeysApplyTheTextsAsTheyStoodBeforeTheKey) {
    Open();
    ASSERT_TRUE(ShowAndActivate(form.get()));
    QLineEdit* black = Field(QStringLiteral("txt_K"));
    black->setFocus();
    black->clear();
    struct Step {
        Qt::Key key;
        int level; // red, green and blue after the key
        const char* blackText;
    };
    const Step steps[] = {
        {Qt::Key_1, 255, "1"},      // applies the empty text: white
        {Qt::Key_0, 252, "10"},     // applies 1 percent
        {Qt::Key_0, 229, "100"},    // applies 10 percent
        {Qt::Key_Return, 0, "100"}, // applies 100 percent
    };
    for (const Step& step : steps) {
        QTest::keyClick(black, step.key);
        EXPECT_EQ(Bars(), (RGB{step.level, step.level, step.level})) << step.blackText;
        EXPECT_EQ(black->text().toStdString(), step.blackText);
        EXPECT_EQ(Text(QStringLiteral("Text4")), "1");
        // The refreshes leave the CMYK fields as typed.
        EXPECT_EQ(Text(QStringLiteral("txt_C")), "0");
    }
    QTest::keyClick(black, Qt::Key_Backspace); // Backspace applies too, then shortens the text
    EXPECT_EQ(Bars(), (RGB{0, 0, 0}));
    EXPECT_EQ(black->text(), QStringLiteral("10"));
    QTest::keyClick(black, Qt::Key_Left); // no character: nothing applied
    EXPECT_EQ(Bars(), (RGB{0, 0, 0}));
}

TEST_F(Form1Test, CmykToRgbTakesMagnitudesAndFailuresAsZero) {
    struct Case {
        const char* c;
        const char* m;
        const char* y;
        const char* k;
        RGB rgb;
    };
    const Case cases[] = {
        {"100", "0", "0", "100", {255, 0, 0}},  // 255 - 255 - 255: magnitude
        {"0", "50", "0", "0", {255, 128, 255}}, // 50 * 2.55 lies just below 127.5
        {"abc", "", "0", "0", {255, 255, 255}},
        {"1e9", "0", "0", "0", {255, 255, 255}}, // does not fit in 16 bits: 0
    };
    for (const Case& c : cases) {
        Open();
        Field(QStringLiteral("txt_C"))->setText(QLatin1String(c.c));
        Field(QStringLiteral("txt_M"))->setText(QLatin1String(c.m));
        Field(QStringLiteral("txt_Y"))->setText(QLatin1String(c.y));
        Field(QStringLiteral("txt_K"))->setText(QLatin1String(c.k));
        Field(QStringLiteral("Text4"))->setText(QStringLiteral("1"));
        form->CMYKtoRGB();
        EXPECT_EQ(Bars(), c.rgb) << c.c << " " << c.m << " " << c.y << " " << c.k;
    }
}

TEST_F(Form1Test, CmykFocusSetsTheEditingFlagAndLeavingResetsIt) {
    Open();
    ASSERT_TRUE(ShowAndActivate(form.get()));
    QLineEdit* yellow = Field(QStringLiteral("txt_Y"));
    yellow->setFocus();
    ASSERT_TRUE(yellow->hasFocus());
    EXPECT_EQ(Text(QStringLiteral("Text4")), "1");
    const int before = form->UpdateCount();
    Field(QStringLiteral("txtrgb(0)"))->setFocus();
    EXPECT_EQ(Text(QStringLiteral("Text4")), "0");
    EXPECT_EQ(form->UpdateCount(), before); // leaving runs no refresh

    // With the flag back at "0" the next refresh rewrites the CMYK fields from the colour.
    yellow->setFocus();
    yellow->clear();
    QTest::keyClicks(yellow, QStringLiteral("50"));
    EXPECT_EQ(Text(QStringLiteral("txt_Y")), "50");
    Field(QStringLiteral("txtrgb(0)"))->setFocus();
    SetBars(0, 0, 0);
    EXPECT_EQ(Text(QStringLiteral("txt_Y")), "0");
    EXPECT_EQ(Text(QStringLiteral("txt_K")), "255");
}

// Tab and Shift+Tab move the focus and nothing else: the colour stays, whichever direction.
TEST_F(Form1Test, TabbingThroughTheCmykFieldsChangesNoColour) {
    Open();
    ASSERT_TRUE(ShowAndActivate(form.get()));
    const struct {
        RGB colour;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {{0, 0, 0}, Qt::NoModifier},       // K shows 255: read as percent it once gave white
        {{100, 150, 200}, Qt::NoModifier}, // C, M, Y read as percent once gave 140-12-115
        {{100, 150, 200}, Qt::ShiftModifier},
    };
    for (const auto& c : cases) {
        SetBars(c.colour.red, c.colour.green, c.colour.blue);
        QLineEdit* cyan = Field(QStringLiteral("txt_C"));
        cyan->setFocus();
        for (int step = 0; step < 6; ++step) {
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            QTest::keyClick(focused, Qt::Key_Tab, c.modifiers);
            EXPECT_EQ(Bars(), c.colour) << "step " << step << " modifiers " << c.modifiers;
        }
        EXPECT_EQ(Text(QStringLiteral("Text4")),
                  QApplication::focusWidget() == Field(QStringLiteral("txt_C")) ||
                          QApplication::focusWidget() == Field(QStringLiteral("txt_M")) ||
                          QApplication::focusWidget() == Field(QStringLiteral("txt_Y")) ||
                          QApplication::focusWidget() == Field(QStringLiteral("txt_K"))
                      ? "1"
                      : "0");
    }
}

// A press on a bar takes the focus from a CMYK field first, so the bar's refresh rewrites the four
// CMYK fields and the CMYK code value: on the arrows, the track and the thumb.
TEST_F(Form1Test, APressOnABarAfterACmykFieldRewritesTheCmykFields) {
    Open();
    ASSERT_TRUE(ShowAndActivate(form.get()));
    List()->setCurrentRow(4); // "CMYK Format"
    const struct {
        const char* where;
        int x; // in bar pixels; the bar is 163 x 16
    } places[] = {{"right arrow", 158}, {"track", 120}, {"left arrow", 4}};
    for (const auto& place : places) {
        SetBars(0, 0, 0);
        Field(QStringLiteral("txt_C"))->setFocus();
        ASSERT_EQ(Text(QStringLiteral("Text4")), "1");
        QScrollBar* green = Bar(QStringLiteral("hsbgreen"));
        if (std::string(place.where) == "left arrow") {
            green->setValue(2); // from 2 the left arrow still moves the bar
            Field(QStringLiteral("txt_C"))->setFocus();
        }
        const int before = green->value();
        QTest::mousePress(green, Qt::LeftButton, {}, QPoint(place.x, 8));
        QTest::mouseRelease(green, Qt::LeftButton, {}, QPoint(place.x, 8));
        ASSERT_NE(green->value(), before) << place.where;
        EXPECT_TRUE(green->hasFocus()) << place.where;
        EXPECT_EQ(Text(QStringLiteral("Text4")), "0") << place.where;
        const CmykQuad cmyk = RGBtoCMYK(0, green->value(), 0);
        EXPECT_EQ(Text(QStringLiteral("txt_C")), std::to_string(cmyk.cyan)) << place.where;
        EXPECT_EQ(Text(QStringLiteral("txt_K")), std::to_string(cmyk.black)) << place.where;
        EXPECT_EQ(Text(QStringLiteral("txtShCol")),
                  std::to_string(cmyk.cyan) + "-" + std::to_string(cmyk.magenta) + "-" +
                      std::to_string(cmyk.yellow) + "-" + std::to_string(cmyk.black))
            << place.where;
    }
    // The thumb: a drag takes the focus the same way.
    SetBars(0, 0, 0);
    Field(QStringLiteral("txt_C"))->setFocus();
    QScrollBar* red = Bar(QStringLiteral("hsbred"));
    QTest::mousePress(red, Qt::LeftButton, {}, QPoint(20, 8));
    EXPECT_TRUE(red->hasFocus());
    EXPECT_EQ(Text(QStringLiteral("Text4")), "0");
    QTest::mouseRelease(red, Qt::LeftButton, {}, QPoint(20, 8));
}

// The pointer over each picture surface: the cross where a press picks, the arrow elsewhere.
TEST_F(Form1Test, PictureSurfacesShowTheirPointerShapes) {
    const struct {
        const char* name;
        Qt::CursorShape shape;
    } surfaces[] = {{"p1", Qt::CrossCursor},
                    {"PicPallet", Qt::CrossCursor},
                    {"PicGrad", Qt::CrossCursor},
                    {"PicView", Qt::ArrowCursor}};
    for (const auto& surface : surfaces) {
        EXPECT_EQ(Surface(QLatin1String(surface.name))->cursor().shape(), surface.shape)
            << surface.name;
    }
}

} // namespace
} // namespace korvell::test
