// A user who never touches the mouse: from the start of the main window, load a palette, pick a
// cell, choose "HTML Format", copy the code value and find it on the clipboard.

#include "form1_fixture.h"
#include "palette_test_support.h"

#include "colour/notations.h"

#include <QTest>

namespace korvell::test {
namespace {

class KeyboardJourneyTest : public Form1Test {
protected:
    QWidget* Focused() const { return QApplication::focusWidget(); }

    // Presses a key on whatever has the focus, as the keyboard would.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = Focused() != nullptr ? Focused() : form.get();
        QTest::keyClick(target, key, modifiers);
    }

    // Tabs (or back-tabs) until the named control has the focus; false after a full round.
    bool TabTo(const char* name, bool backwards = false) {
        for (int i = 0; i < 80; ++i) {
            if (Focused() != nullptr && Focused()->objectName() == QLatin1String(name)) {
                return true;
            }
            Press(backwards ? Qt::Key_Backtab : Qt::Key_Tab);
        }
        return false;
    }
};

TEST_F(KeyboardJourneyTest, LoadPickChooseHtmlCopyWithoutTheMouse) {
    PalletFolder folder;
    const QString palette = folder.Write("Ocean.pal", PalletBytes(DistinctColours(9)));
    Open();
    ASSERT_TRUE(ShowAndActivate(form.get()));

    // "Load Another Pallet": the file dialog is answered as a user would answer it.
    ASSERT_TRUE(TabTo("Label2"));
    services.runner.ConfirmFile(palette);
    Press(Qt::Key_Return);
    ASSERT_TRUE(services.runner.ScriptUsedUp());
    EXPECT_TRUE(services.messages.shown.empty());
    EXPECT_EQ(Bars(), Split(DistinctColours(9)[0] & 0xFFFFFF)) << "loading picks the first cell";

    // Back to the grid, two cells right and one down, Enter.
    ASSERT_TRUE(TabTo("PicPallet", true));
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    const PackedColor picked = state.WorkingPallet.At(2, 1) & 0xFFFFFF;
    EXPECT_EQ(Bars(), Split(picked));

    // The notation list: down the list until "HTML Format" is selected.
    ASSERT_TRUE(TabTo("lstOp"));
    for (int i = 0; i < 13 && List()->currentItem()->text() != QLatin1String("HTML Format"); ++i) {
        Press(Qt::Key_Down);
    }
    ASSERT_EQ(List()->currentItem()->text(), "HTML Format");
    EXPECT_EQ(Text("txtShCol"), HtmlCode(picked));

    // "Copy This Value To Clipboard" with Space.
    ASSERT_TRUE(TabTo("Label7"));
    clipboard.calls.clear();
    Press(Qt::Key_Space);
    EXPECT_EQ(clipboard.calls, (std::vector<std::string>{"clear", "text:" + HtmlCode(picked)}));
}

} // namespace
} // namespace korvell::test
