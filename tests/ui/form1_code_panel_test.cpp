// The notation list, the code value and the copy command.

#include "form1_fixture.h"
#include "notation_captions.h"

#include "ui/widgets/link_label.h"

#include <QTest>

#include <array>

namespace korvell::test {
namespace {

// Orange (255, 128, 0) is shown in all 13 notations, row by row.
TEST_F(Form1Test, EveryNotationOfTheListIsBuiltFromTheWindowsViews) {
    Open();
    SetBars(255, 128, 0);
    // The code of orange in each notation, in list order.
    const std::array<const char*, kNotationCaptions.size()> expected = {
        "255-128-0",  "20-240-120",    "FF,80,0",   "#FF8000", "0-127-255-0",
        "33023",      "0xFF08",        "FF0800",    "#FF8000", "$000080FF",
        "0x000080FF", "Hex={FF,80,0}", "&H0080FF&",
    };
    // The expected array is sized from kNotationCaptions, so the list must have exactly that many
    // rows.
    ASSERT_EQ(List()->count(), static_cast<int>(kNotationCaptions.size()));
    for (int i = 0; i < List()->count(); ++i) {
        const auto row = static_cast<std::size_t>(i);
        EXPECT_EQ(List()->item(i)->text().toStdString(), kNotationCaptions[row]);
        // Selecting a row rebuilds txtShCol in that notation from the current bars.
        List()->setCurrentRow(i);
        EXPECT_EQ(Text(QStringLiteral("txtShCol")), expected[row]) << kNotationCaptions[row];
    }
}

TEST_F(Form1Test, SwitchingNotationsChangesNoColour) {
    Open();
    SetBars(255, 128, 0);
    const int before = form->UpdateCount();
    List()->setCurrentRow(5);
    EXPECT_EQ(Text(QStringLiteral("txtShCol")), "33023");
    List()->setCurrentRow(0);
    EXPECT_EQ(Text(QStringLiteral("txtShCol")), "255-128-0");
    // Switching notation only reformats the code value. It runs no view refresh and does not touch
    // the bars.
    EXPECT_EQ(form->UpdateCount(), before);
    EXPECT_EQ(Bars(), (RGB{255, 128, 0}));
    // The refreshes use the selected notation.
    List()->setCurrentRow(3);
    Bar(QStringLiteral("hsbblue"))->setValue(16);
    // Blue 16 appears as 10 in row 3's hex form.
    EXPECT_EQ(Text(QStringLiteral("txtShCol")), "#FF8010");
}

TEST_F(Form1Test, KeyboardAndMouseSelectionsRebuildTheCodeValue) {
    Open();
    SetBars(0, 0, 255);
    QTest::keyClick(List(), Qt::Key_Down);
    EXPECT_EQ(List()->currentRow(), 1);
    // Down moves from row 0 to row 1, and the blue bars are shown as 159-240-120.
    EXPECT_EQ(Text(QStringLiteral("txtShCol")), "159-240-120");
    QTest::keyClick(List(), Qt::Key_End);
    EXPECT_EQ(Text(QStringLiteral("txtShCol")), "&HFF0000&");
    // The form has to be shown before the list can report item rectangles for a real mouse click.
    form->show();
    List()->scrollToItem(List()->item(2));
    const QRect row = List()->visualItemRect(List()->item(2));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(Text(QStringLiteral("txtShCol")), "0,0,FF");
}

TEST_F(Form1Test, WithoutASelectionTheCodeValueStays) {
    Open();
    SetBars(1, 2, 3);
    List()->clearSelection();
    SetBars(4, 5, 6);
    EXPECT_EQ(Text(QStringLiteral("txtShCol")), "1-2-3");
    form->GetColour(13);
    // Rows 13 and -1 lie outside the 13 notations, and asking for them leaves the code value
    // alone.
    form->GetColour(-1);
    EXPECT_EQ(Text(QStringLiteral("txtShCol")), "1-2-3");
}

TEST_F(Form1Test, CodeValueFieldIsReadOnlyAndCentred) {
    EXPECT_TRUE(Field(QStringLiteral("txtShCol"))->isReadOnly());
    EXPECT_EQ(Field(QStringLiteral("txtShCol"))->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
}

TEST_F(Form1Test, CopyClearsTheClipboardThenPutsTheCodeValue) {
    Open();
    SetBars(255, 128, 0);
    List()->setCurrentRow(12);
    auto* copy = Find<LinkLabel>(QStringLiteral("Label7"));
    form->show();
    QTest::mouseClick(copy, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The order of the recorded calls shows that the clipboard is cleared before the text goes in.
    EXPECT_EQ(clipboard.calls, (std::vector<std::string>{"clear", "text:&H0080FF&"}));
    // A right click does not act.
    QTest::mouseClick(copy, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(clipboard.calls.size(), 2u);
}

} // namespace
} // namespace korvell::test
