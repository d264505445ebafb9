// The current colour lives in the three scroll bars; the view refresh keeps every view in step
// and the chains of change notifications end.

#include "form1_fixture.h"

#include <QSignalSpy>
#include <QStyleOptionSlider>

namespace korvell::test {
namespace {

TEST_F(Form1Test, StartUpOpensOnBlackInEveryView) {
    Open();
    EXPECT_EQ(Bars(), (RGB{0, 0, 0}));
    // txt_K is 255 for black, and Text4 starts at "0", which lets the refresh write the CMYK
    // fields.
    const std::map<std::string, std::string> expected{
        {"txtrgb(0)", "0"}, {"txtrgb(1)", "0"},    {"txtrgb(2)", "0"}, {"txtHex(0)", "0"},
        {"txtHex(3)", "0"}, {"txtHex(4)", "0"},    {"Text1", "0"},     {"Text2", "0"},
        {"Text3", "0"},     {"txt_C", "0"},        {"txt_M", "0"},     {"txt_Y", "0"},
        {"txt_K", "255"},   {"txtShCol", "0-0-0"}, {"Text4", "0"},
    };
    EXPECT_EQ(Views(), expected);
    EXPECT_EQ(List()->count(), 13);
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_TRUE(List()->item(0)->isSelected());
    // A BackColor of 0 is packed black.
    EXPECT_EQ(Surface(QStringLiteral("PicView"))->BackColor(), 0);
    for (int y : {0, 30, 91}) {
        EXPECT_EQ(PixelOf(QStringLiteral("PicGrad"), 40, y), (RGB{0, 0, 0})) << y;
    }
    EXPECT_FALSE(form->HoldGradient());
}

TEST_F(Form1Test, ArrowStepRefreshesEveryViewOnce) {
    Open();
    SetBars(255, 127, 0);
    const int before = form->UpdateCount();
    Bar(QStringLiteral("hsbgreen"))->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Exactly one refresh runs for the single step on one bar.
    EXPECT_EQ(form->UpdateCount() - before, 1);
    EXPECT_EQ(Bars(), (RGB{255, 128, 0}));
    // The CMY fields are 255 minus each channel: 0, 127 and 255, with K 0.
    const std::map<std::string, std::string> expected{
        {"txtrgb(0)", "255"}, {"txtrgb(1)", "128"},      {"txtrgb(2)", "0"},
        {"txtHex(0)", "FF"},  {"txtHex(3)", "80"},       {"txtHex(4)", "0"},
        {"Text1", "20"},      {"Text2", "240"},          {"Text3", "120"},
        {"txt_C", "0"},       {"txt_M", "127"},          {"txt_Y", "255"},
        {"txt_K", "0"},       {"txtShCol", "255-128-0"}, {"Text4", "0"},
    };
    EXPECT_EQ(Views(), expected);
    // 33023 = 255 + 128 * 256, which is red in the low byte, then green, then blue.
    EXPECT_EQ(Surface(QStringLiteral("PicView"))->BackColor(), 33023);
    EXPECT_EQ(PixelOf(QStringLiteral("PicGrad"), 40, 0), (RGB{255, 128, 0}));
}

TEST_F(Form1Test, APickRefreshesOncePerChangedChannel) {
    struct Case {
        PackedColor pick;
        int refreshes;
    };
    // From (10, 20, 30).
    const Case cases[] = {
        {ComposeColor(10, 20, 30), 0},
        {ComposeColor(11, 20, 30), 1},
        {ComposeColor(10, 21, 31), 2},
        {ComposeColor(200, 100, 50), 3},
        {-1, 3}, // a point outside a picture: black
    };
    for (const Case& c : cases) {
        Open();
        SetBars(10, 20, 30);
        // The case with 0 refreshes still expects "10-20-30", so ApplyPickedColor rebuilds the
        // code value itself even when no bar moves.
        Field(QStringLiteral("txtShCol"))->setText(QStringLiteral("stale")); // is it rebuilt?
        const int before = form->UpdateCount();
        form->ApplyPickedColor(c.pick);
        EXPECT_EQ(form->UpdateCount() - before, c.refreshes) << c.pick;
        const RGB expected = c.pick < 0 ? RGB{0, 0, 0} : Split(c.pick);
        EXPECT_EQ(Bars(), expected) << c.pick;
        // The picked colour is checked only for real picks. -1 is not compared.
        if (c.pick >= 0) {
            EXPECT_EQ(state.Pick.PickedColor, c.pick);
        }
        EXPECT_EQ(Text(QStringLiteral("txtShCol")), std::to_string(expected.red) + "-" +
                                                        std::to_string(expected.green) + "-" +
                                                        std::to_string(expected.blue));
    }
}

TEST_F(Form1Test, EachRefreshOfAPickSeesTheBarsStillToBeSetAtTheirOldValues) {
    Open();
    std::vector<std::string> seen; // the code value after each bar's own refresh
    for (const char* name : {"hsbred", "hsbgreen", "hsbblue"}) {
        // These handlers are connected after the form's own, and Qt calls slots in connection
        // order, so each one sees the text that bar's refresh has just written.
        QObject::connect(Bar(QLatin1String(name)), &QScrollBar::valueChanged, form.get(),
                         [&] { seen.push_back(Text(QStringLiteral("txtShCol"))); });
    }
    form->ApplyPickedColor(ComposeColor(1, 2, 3));
    // The bars are set red, green, blue, so each refresh still sees the later bars at 0.
    EXPECT_EQ(seen, (std::vector<std::string>{"1-0-0", "1-2-0", "1-2-3"}));
}

TEST_F(Form1Test, SettingAnUnchangedValueNotifiesNothing) {
    Open();
    SetBars(7, 8, 9);
    QSignalSpy textSpy(Field(QStringLiteral("txtrgb(0)")), &QLineEdit::textChanged);
    QSignalSpy barSpy(Bar(QStringLiteral("hsbred")), &QScrollBar::valueChanged);
    const int before = form->UpdateCount();
    Field(QStringLiteral("txtrgb(0)"))->setText(QStringLiteral("7"));
    Bar(QStringLiteral("hsbred"))->setValue(7);
    EXPECT_EQ(textSpy.count(), 0);
    EXPECT_EQ(barSpy.count(), 0);
    EXPECT_EQ(form->UpdateCount(), before);
    // A direct refresh rewrites only what changed: no field notifies.
    form->Update();
    EXPECT_EQ(textSpy.count(), 0);
    EXPECT_EQ(form->UpdateCount(), before + 1);
}

TEST_F(Form1Test, NestedNotificationChainsEnd) {
    Open();
    // Typing runs field change > bar change > refresh > field rewrite > ... ; every chain ends
    // with one refresh per changed channel.
    int before = form->UpdateCount();
    Type(QStringLiteral("txtrgb(1)"), QStringLiteral("300"));
    // Typed 300 is clamped to 255, and the field is rewritten to match.
    EXPECT_EQ(Bars(), (RGB{0, 255, 0}));
    EXPECT_EQ(Text(QStringLiteral("txtrgb(1)")), "255");
    EXPECT_EQ(form->UpdateCount() - before, 1);

    before = form->UpdateCount();
    Type(QStringLiteral("txtHex(2)"), QStringLiteral("80"));
    EXPECT_EQ(Bars(), (RGB{0, 255, 128}));
    EXPECT_EQ(form->UpdateCount() - before, 1);

    before = form->UpdateCount();
    // From (0, 255, 128) only red and blue change, hence two refreshes.
    form->ApplyPickedColor(ComposeColor(255, 255, 255));
    EXPECT_EQ(form->UpdateCount() - before, 2);
    EXPECT_EQ(Text(QStringLiteral("txtShCol")), "255-255-255");
}

TEST_F(Form1Test, WhileEditingCmykTheRefreshLeavesTheCmykFields) {
    Open();
    form->findChild<QLineEdit*>(QStringLiteral("Text4"))->setText(QStringLiteral("1"));
    SetBars(255, 0, 0);
    // The CMYK fields were not refreshed: txt_K still shows black's 255. Text3 is still rewritten.
    EXPECT_EQ(Text(QStringLiteral("txt_K")), "255");
    EXPECT_EQ(Text(QStringLiteral("Text3")), "120");
    // Anything but exactly "0" counts as editing.
    Field(QStringLiteral("Text4"))->setText(QStringLiteral("0 "));
    SetBars(0, 0, 255);
    EXPECT_EQ(Text(QStringLiteral("txt_Y")), "0");
    Field(QStringLiteral("Text4"))->setText(QStringLiteral("0"));
    // With Text4 back at exactly "0", white refreshes all four CMYK fields to 0.
    SetBars(255, 255, 255);
    for (const char* name : {"txt_C", "txt_M", "txt_Y", "txt_K"}) {
        EXPECT_EQ(Text(QLatin1String(name)), "0") << name;
    }
}

TEST_F(Form1Test, WhileHoldingTheGradientTheRefreshLeavesIt) {
    Open();
    SetBars(100, 100, 100);
    form->SetHoldGradient(true);
    SetBars(30, 40, 50);
    // The gradient keeps the colour from before the hold, while the code value follows the bars.
    EXPECT_EQ(PixelOf(QStringLiteral("PicGrad"), 40, 0), (RGB{100, 100, 100}));
    EXPECT_EQ(Text(QStringLiteral("txtShCol")), "30-40-50");
    form->SetHoldGradient(false);
    Bar(QStringLiteral("hsbred"))->setValue(31);
    EXPECT_EQ(PixelOf(QStringLiteral("PicGrad"), 40, 0), (RGB{31, 40, 50}));
}

TEST_F(Form1Test, ThumbDragRefreshesAtEachMoveAndOnceMoreAtTheEnd) {
    Open();
    form->show();
    QScrollBar* bar = Bar(QStringLiteral("hsbblue"));
    // The thumb's position is taken from the style's own geometry, so the press lands on the
    // slider whatever style is in use.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                     QStyle::SC_ScrollBarSlider, bar);
    const QPoint start = thumb.center();
    const int before = form->UpdateCount();
    Mouse(bar, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(bar->isSliderDown());
    int moves = 0;
    for (int dx : {10, 20, 30}) {
        Mouse(bar, QEvent::MouseMove, start + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
        ++moves;
    }
    const int duringDrag = form->UpdateCount() - before;
    EXPECT_EQ(duringDrag, moves);
    const auto atLastMove = Views();
    Mouse(bar, QEvent::MouseButtonRelease, start + QPoint(30, 0), Qt::LeftButton, Qt::NoButton);
    // Releasing the thumb adds one more refresh but changes no view.
    EXPECT_EQ(form->UpdateCount() - before, moves + 1);
    EXPECT_EQ(Views(), atLastMove);
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(Text(QStringLiteral("txtrgb(2)")), std::to_string(bar->value()));
}

// A field still holding typed text must not pull another bar back when a refresh rewrites it.
TEST_F(Form1Test, TypedTextInOneFieldDoesNotUndoAMoveOfAnotherBar) {
    Open();
    SetBars(12, 50, 7);
    Type(QStringLiteral("txtrgb(0)"), QStringLiteral("12abc"));
    Type(QStringLiteral("txtrgb(2)"), QStringLiteral("7.4"));
    // Text that is not a whole number leaves the bars as they were, and the field keeps the typed
    // text until a refresh.
    EXPECT_EQ(Bars(), (RGB{12, 50, 7}));
    EXPECT_EQ(Text(QStringLiteral("txtrgb(2)")), "7.4");
    Bar(QStringLiteral("hsbgreen"))->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Bars(), (RGB{12, 51, 7}));
    // Moving green rewrites both typed fields from their own bars, not from their text.
    EXPECT_EQ(Text(QStringLiteral("txtrgb(0)")), "12");
    EXPECT_EQ(Text(QStringLiteral("txtrgb(2)")), "7");
    EXPECT_EQ(Text(QStringLiteral("txtShCol")), "12-51-7");
}

} // namespace
} // namespace korvell::test
