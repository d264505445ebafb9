/*
 * Drives CDialog through a ScriptedDialogRunner that returns scripted answers and records every
 * colour and file dialog request. The tests then check both the properties CDialog keeps and the
 * requests it sent. CancelError runs in opposite directions in the two kinds of dialog: a
 * confirmed colour dialog clears it, a cancelled one sets it, while a confirmed file dialog sets
 * it and a cancelled one clears it. Filter indexes are 1-based on the dialog but 0-based in the
 * requests. Each test gets a fresh runner, dialog and owner widget.
 */
#include "scripted_dialog_runner.h"
#include "shell/cdialog.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace korvell {
namespace {

// Description and pattern pairs, each ended by a NUL. The s suffix keeps the embedded \0 in the
// std::string, where a plain char literal would stop at the first one.
const std::string PalletFilter = "Pallet Files (*.pal)\0*.pal\0"s;

class CDialogTest : public ::testing::Test {
protected:
    ScriptedDialogRunner runner;
    // Declared after runner, so the runner already exists when dialog takes its reference and is
    // destroyed after dialog.
    CDialog dialog{runner};
    QWidget owner;
};

// PrepareDialog is expected to reset the flags to 0 and set an instance, while leaving the folder
// and title from before untouched.
TEST_F(CDialogTest, PrepareSetsOwnerInstanceAndClearsFlagsOnly) {
    dialog.SetFlags(2);
    dialog.SetInitialDir("/pallets");
    dialog.SetDialogTitle("Open Pallet");
    PrepareDialog(dialog, &owner);
    EXPECT_EQ(dialog.DlgHwnd(), &owner);
    EXPECT_EQ(dialog.flags(), 0);
    EXPECT_NE(dialog.hInst(), 0u);
    EXPECT_EQ(dialog.InitialDir(), "/pallets");
    EXPECT_EQ(dialog.DialogTitle(), "Open Pallet");
}

TEST_F(CDialogTest, ClosedOwnerReadsAsNone) {
    // The owner is deleted after PrepareDialog. DlgHwnd is expected to read back nullptr, not the
    // old address.
    auto* window = new QWidget;
    PrepareDialog(dialog, window);
    delete window;
    EXPECT_EQ(dialog.DlgHwnd(), nullptr);
}

TEST_F(CDialogTest, ColourDialogConfirmedSetsColourAndClearsCancelError) {
    dialog.SetDlgHwnd(&owner);
    dialog.SetFlags(2);
    runner.ConfirmColour(0x00336699);
    dialog.ShowColor();
    EXPECT_EQ(dialog.Color(), 0x00336699);
    EXPECT_FALSE(dialog.CancelError());
    ASSERT_EQ(runner.colourRequests.size(), 1u);
    EXPECT_EQ(runner.colourRequests[0].owner, &owner);
    // Flags 2 asks for the full dialog. The cancelled test below, with flags unset, expects false.
    EXPECT_TRUE(runner.colourRequests[0].fullOpen);
    EXPECT_EQ(runner.colourRequests[0].start, 0);
}

TEST_F(CDialogTest, ColourDialogCancelledKeepsColourAndSetsCancelError) {
    dialog.SetColor(0x00123456);
    runner.CancelColour();
    dialog.ShowColor();
    EXPECT_EQ(dialog.Color(), 0x00123456);
    EXPECT_TRUE(dialog.CancelError());
    EXPECT_FALSE(runner.colourRequests.at(0).fullOpen);
}

TEST_F(CDialogTest, EveryColourDialogStartsWithTheSixteenGreys) {
    // The first dialog redefines its custom colours; the second still gets the greys.
    runner.OnColour([](const ColourDialogRequest&) {
        // Every answer overwrites all 16 custom colours with one value. Both recorded requests
        // must still hold the greys, so custom colours are not carried over from one dialog to the
        // next.
        ColourDialogAnswer answer{true, 0x0000FF, {}};
        answer.customColours.fill(0x00FF00FF);
        return answer;
    });
    runner.ConfirmColour(0);
    dialog.ShowColor();
    dialog.ShowColor();
    ASSERT_EQ(runner.colourRequests.size(), 2u);
    for (const ColourDialogRequest& request : runner.colourRequests) {
        for (int i = 0; i < 16; ++i) {
            // Grey i uses 15 * i in every channel: i = 0 is black, and i = 15 gives 225, 225, 225.
            EXPECT_EQ(request.customColours[i], ComposeColor(15 * i, 15 * i, 15 * i)) << i;
        }
    }
}

TEST_F(CDialogTest, FileDialogsWithoutOwnerShowNothingAndEmptyFileName) {
    for (const bool save : {false, true}) {
        // A confirmed dialog leaves CancelError true and a title; an ownerless one keeps both.
        dialog.SetDlgHwnd(&owner);
        runner.ConfirmFile("/p/Warm.pal");
        dialog.ShowOpen();
        // After a confirmed open leaves CancelError true and the title "Warm.pal", the owner is
        // removed.
        dialog.SetDlgHwnd(nullptr);
        const std::size_t shownBefore = runner.fileRequests.size();
        save ? dialog.ShowSave() : dialog.ShowOpen();
        // Without an owner no request reaches the runner, FileName empties, and CancelError and
        // FileTitle keep their earlier values.
        EXPECT_EQ(runner.fileRequests.size(), shownBefore) << save;
        EXPECT_EQ(dialog.FileName(), "") << save;
        EXPECT_TRUE(dialog.CancelError()) << save;
        EXPECT_EQ(dialog.FileTitle(), "Warm.pal") << save;
    }
}

TEST_F(CDialogTest, ConfirmedAndCancelledFileDialogs) {
    PrepareDialog(dialog, &owner);
    dialog.SetDialogTitle("Open Pallet");
    dialog.SetFilter(PalletFilter);
    dialog.SetInitialDir("/opt/korvell/pallets/");

    runner.ConfirmFile("/opt/korvell/pallets/Warm.pal");
    dialog.ShowOpen();
    EXPECT_EQ(dialog.FileName(), "/opt/korvell/pallets/Warm.pal");
    EXPECT_EQ(dialog.FileTitle(), "Warm.pal");
    EXPECT_TRUE(dialog.CancelError());
    EXPECT_EQ(dialog.FilterIndex(), 1);
    const FileDialogRequest& request = runner.fileRequests.at(0);
    EXPECT_EQ(request.owner, &owner);
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.title, "Open Pallet");
    EXPECT_EQ(request.initialDir, "/opt/korvell/pallets/");
    // Each description is followed by its patterns in parentheses, even when the description
    // already names them.
    EXPECT_EQ(request.nameFilters, QStringList{"Pallet Files (*.pal) (*.pal)"});
    EXPECT_FALSE(request.mustExist);

    runner.CancelFile();
    dialog.ShowSave();
    EXPECT_EQ(dialog.FileName(), "");
    EXPECT_EQ(dialog.FileTitle(), "");
    EXPECT_FALSE(dialog.CancelError());
    EXPECT_TRUE(runner.fileRequests.at(1).save);
}

TEST_F(CDialogTest, FileNameIsTheBufferTrimmedAndCutAtItsEnd) {
    PrepareDialog(dialog, &owner);
    // "/" plus 253 'a' makes 254 characters, the longest name that still fits. One more character
    // fails the dialog.
    const QString longest = "/" + QString(253, u'a');
    struct Case {
        QString returned;
        bool confirmed;
        std::string fileName;
    } cases[] = {
        {"  /p/Warm.pal", true, "/p/Warm.pal"},
        // Blanks ending the name itself lie before the end mark and stay.
        {"/p/Warm.pal ", true, "/p/Warm.pal "},
        {longest, true, longest.toStdString()},
        // A path longer than the buffer fails the dialog.
        {longest + "b", false, ""},
    };
    for (const Case& c : cases) {
        runner.ConfirmFile(c.returned);
        dialog.ShowOpen();
        EXPECT_EQ(dialog.CancelError(), c.confirmed) << c.returned.toStdString();
        EXPECT_EQ(dialog.FileName(), c.fileName) << c.returned.toStdString();
    }
}

TEST_F(CDialogTest, FileTitleKeepsItsValueForANameWithoutFolder) {
    PrepareDialog(dialog, &owner);
    // A returned name with no folder part leaves FileTitle at whatever it held before.
    dialog.SetFileTitle("earlier.pal");
    runner.ConfirmFile("Warm.pal");
    dialog.ShowOpen();
    EXPECT_EQ(dialog.FileName(), "Warm.pal");
    EXPECT_EQ(dialog.FileTitle(), "earlier.pal");
}

TEST_F(CDialogTest, FilterTextBecomesQtNameFilters) {
    // ';' between patterns becomes a space and *.* becomes *. Each description and pattern pair
    // gives one filter, and empty text gives none.
    struct Case {
        std::string filter;
        QStringList expected;
    } cases[] = {
        {""s, {}},
        {PalletFilter, {"Pallet Files (*.pal) (*.pal)"}},
        {"Picture Files (*.jpg, *.gif, *.bmp)\0*.jpg;*.bmp;*.gif\0"s,
         {"Picture Files (*.jpg, *.gif, *.bmp) (*.jpg *.bmp *.gif)"}},
        {"Picture Files (*.*)\0*.*\0"s, {"Picture Files (*.*) (*)"}},
        {"A\0*.a\0B\0*.b\0"s, {"A (*.a)", "B (*.b)"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QtNameFilters(c.filter), c.expected) << c.filter;
    }
}

TEST_F(CDialogTest, SaveStartsOnFilterIndexAndOpenOnTheLastConfirmedFilter) {
    PrepareDialog(dialog, &owner);
    dialog.SetFilter("A\0*.a\0B\0*.b\0C\0*.c\0"s);

    // With nothing confirmed yet, the open request starts on the first filter.
    dialog.ShowOpen(); // unscripted: cancelled; nothing confirmed yet
    EXPECT_EQ(runner.fileRequests.back().filterIndex, 0);

    dialog.SetFilterIndex(3);
    // Filter index 3 on the dialog became 2 in the save request. The runner confirms 0-based index
    // 1, which reads back as FilterIndex 2.
    runner.ConfirmFile("/x/one.c", 1);
    dialog.ShowSave();
    EXPECT_EQ(runner.fileRequests.back().filterIndex, 2);
    EXPECT_EQ(dialog.FilterIndex(), 2);

    dialog.SetFilterIndex(3); // the open dialog does not read it
    runner.CancelFile();
    dialog.ShowOpen();
    // Open ignores FilterIndex and starts on the last confirmed filter, 0-based 1.
    EXPECT_EQ(runner.fileRequests.back().filterIndex, 1);

    dialog.SetFilterIndex(0);
    runner.CancelFile();
    dialog.ShowSave();
    // FilterIndex 0 gives a request index of 0, not -1.
    EXPECT_EQ(runner.fileRequests.back().filterIndex, 0);
}

TEST_F(CDialogTest, OptionBitTwoAsksBeforeReplacingOnlyInTheSaveDialog) {
    struct Case {
        std::int32_t flags;
        bool save;
        bool confirmOverwrite;
    } cases[] = {{0, true, false}, {2, true, true}, {0, false, false}, {2, false, false}};
    dialog.SetDlgHwnd(&owner);
    for (const Case& c : cases) {
        dialog.SetFlags(c.flags);
        c.save ? dialog.ShowSave() : dialog.ShowOpen();
        EXPECT_EQ(runner.fileRequests.back().confirmOverwrite, c.confirmOverwrite)
            << c.flags << c.save;
        EXPECT_FALSE(runner.fileRequests.back().mustExist);
    }
}

TEST_F(CDialogTest, PropertiesLeftByOneCallerServeTheNext) {
    // A caller that sets no folder opens where the previous one did.
    PrepareDialog(dialog, &owner);
    dialog.SetInitialDir("/opt/korvell/pallets/");
    dialog.ShowOpen();
    PrepareDialog(dialog, &owner);
    dialog.SetDialogTitle("Save Your Color");
    dialog.ShowSave();
    // PrepareDialog does not clear the folder, so the second caller's save request still starts in
    // /opt/korvell/pallets/.
    EXPECT_EQ(runner.fileRequests.back().initialDir, "/opt/korvell/pallets/");
}

} // namespace
} // namespace korvell
