// The shared dialog object over Qt's real dialogs, driven the way a user would: type a path or
// choose a colour, then confirm or cancel.
#include "platform/qt/qt_dialog_runner.h"
#include "platform/qt/qt_message_boxes.h"
#include "shell/cdialog.h"

#include "modal_dialog_driver.h"

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;
using korvell::test::WhenModalShows;

namespace korvell {
namespace {

using test::TypeAndAccept;

// Fixture that joins a CDialog to a real Qt runner and an owner widget. Dialogs open on the
// temporary folder with one ".pal" filter.
class QtDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        PrepareDialog(dialog, &owner);
        // The ""s literal keeps the embedded NUL separators in the std::string; a plain C string
        // would end at the first one.
        dialog.SetFilter("Pallet Files (*.pal)\0*.pal\0"s);
        dialog.SetInitialDir(folder.path().toStdString());
    }

    QString PathOf(const QString& name) const { return folder.filePath(name); }

    void WriteFile(const QString& name) {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Pal");
    }

    // The runner is declared before the dialog because members are built in declaration order and
    // the dialog is constructed with a reference to it.
    QtDialogRunner runner;
    CDialog dialog{runner};
    QWidget owner;
    QTemporaryDir folder;
};

TEST_F(QtDialogsTest, OpenDialogIsOwnedTitledFilteredAndAcceptsANameThatDoesNotExist) {
    QString seenTitle;
    QWidget* seenParent = nullptr;
    QStringList seenFilters;
    QString seenFolder;
    const QString missing = PathOf("Missing.pal");
    // The handler runs while the file dialog is showing modally, and Ran() afterwards confirms
    // that it did run.
    auto ran = WhenModalShows<QFileDialog>([&](QFileDialog* fileDialog) {
        seenTitle = fileDialog->windowTitle();
        seenParent = fileDialog->parentWidget();
        seenFilters = fileDialog->nameFilters();
        seenFolder = fileDialog->directory().absolutePath();
        // The typed name does not exist, and the open dialog still accepts it.
        TypeAndAccept(fileDialog, missing);
    });
    dialog.SetDialogTitle("Open Pallet");
    dialog.ShowOpen();

    ASSERT_TRUE(ran->Ran());
    EXPECT_EQ(seenTitle, "Open Pallet");
    EXPECT_EQ(seenParent, &owner);
    // The filter's description and its pattern are joined, giving "(*.pal)" twice in the shown
    // name.
    EXPECT_EQ(seenFilters, QStringList{"Pallet Files (*.pal) (*.pal)"});
    EXPECT_EQ(seenFolder, QDir(folder.path()).absolutePath());
    // In these tests CancelError() reads true after a confirmed dialog and false after a cancelled
    // one.
    EXPECT_TRUE(dialog.CancelError());
    EXPECT_EQ(dialog.FileName(), missing.toStdString());
    EXPECT_EQ(dialog.FileTitle(), "Missing.pal");
    // The one filter given is reported as index 1.
    EXPECT_EQ(dialog.FilterIndex(), 1);
}

TEST_F(QtDialogsTest, CancelledOpenDialogEmptiesTheResult) {
    // A title set beforehand must not survive the cancel.
    dialog.SetFileTitle("earlier.pal");
    auto ran = WhenModalShows<QFileDialog>([](QFileDialog* fileDialog) { fileDialog->reject(); });
    dialog.ShowOpen();
    ASSERT_TRUE(ran->Ran());
    EXPECT_FALSE(dialog.CancelError());
    EXPECT_EQ(dialog.FileName(), "");
    EXPECT_EQ(dialog.FileTitle(), "");
}

TEST_F(QtDialogsTest, SaveWithOptionBitTwoAsksBeforeReplacing) {
    WriteFile("Warm.pal");
    // These flags make the save dialog ask before replacing an existing file.
    dialog.SetFlags(2);
    QString question;
    auto ran = WhenModalShows<QFileDialog>([&](QFileDialog* fileDialog) {
        // The question comes up inside the dialog's accept; answer it No, then cancel.
        auto watch = WhenModalShows<QMessageBox>([&](QMessageBox* box) {
            question = box->text();
            box->button(QMessageBox::No)->click();
        });
        TypeAndAccept(fileDialog, PathOf("Warm.pal"));
        // Answering No keeps the file dialog open, which the test then cancels.
        EXPECT_TRUE(fileDialog->isVisible());
        fileDialog->reject();
    });
    dialog.ShowSave();
    ASSERT_TRUE(ran->Ran());
    EXPECT_TRUE(question.contains("Warm.pal")) << question.toStdString();
    EXPECT_FALSE(dialog.CancelError());
}

TEST_F(QtDialogsTest, SaveWithoutOptionBitsReplacesWithoutAQuestion) {
    WriteFile("Warm.pal");
    bool asked = false;
    auto ran = WhenModalShows<QFileDialog>([&](QFileDialog* fileDialog) {
        // The watch stays armed in case a question appears; with no flags set, none should.
        auto watch = WhenModalShows<QMessageBox>(
            [&](QMessageBox* box) {
                asked = true;
                box->button(QMessageBox::Yes)->click();
            },
            500);
        TypeAndAccept(fileDialog, PathOf("Warm.pal"));
    });
    dialog.ShowSave();
    ASSERT_TRUE(ran->Ran());
    EXPECT_FALSE(asked);
    // The save is confirmed and returns the existing path unchanged.
    EXPECT_TRUE(dialog.CancelError());
    EXPECT_EQ(dialog.FileName(), PathOf("Warm.pal").toStdString());
}

TEST_F(QtDialogsTest, ColourDialogConfirmedCancelledAndAlwaysStartingOnBlackAndGreys) {
    // The user defines a custom colour in the first dialog; the next one starts on greys again.
    QColor startColour;
    QColor customSeen;
    auto ran = WhenModalShows<QColorDialog>([&](QColorDialog* colourDialog) {
        startColour = colourDialog->currentColor();
        // Custom slot 5 is read before it is changed. This shows the starting grey, and the second
        // dialog checks that red was not kept.
        customSeen = QColorDialog::customColor(5);
        QColorDialog::setCustomColor(5, Qt::red);
        colourDialog->setCurrentColor(QColor(0x10, 0x20, 0x30));
        colourDialog->accept();
    });
    dialog.ShowColor();
    ASSERT_TRUE(ran->Ran());
    EXPECT_EQ(startColour, QColor(Qt::black));
    EXPECT_EQ(customSeen, QColor(75, 75, 75));
    EXPECT_FALSE(dialog.CancelError());
    // The colour comes back with red in the lowest byte: red 0x10, green 0x20 and blue 0x30 give
    // 0x00302010.
    EXPECT_EQ(dialog.Color(), 0x00302010);

    QWidget* seenParent = nullptr;
    ran = WhenModalShows<QColorDialog>([&](QColorDialog* colourDialog) {
        customSeen = QColorDialog::customColor(5);
        seenParent = colourDialog->parentWidget();
        colourDialog->setCurrentColor(Qt::blue);
        colourDialog->reject();
    });
    dialog.ShowColor();
    ASSERT_TRUE(ran->Ran());
    // The red set in the first dialog has been replaced by the grey again.
    EXPECT_EQ(customSeen, QColor(75, 75, 75));
    EXPECT_EQ(seenParent, &owner);
    EXPECT_TRUE(dialog.CancelError());
    // A cancel keeps the previous colour, so the blue chosen in this dialog is discarded.
    EXPECT_EQ(dialog.Color(), 0x00302010);
}

// Each case pairs a message icon and button set with the Qt icon and buttons expected, the button
// to press and the answer that press must give.
TEST(QtMessageBoxesTest, ShowsCaptionIconTextAndButtons) {
    struct Case {
        MessageIcon icon;
        MessageButtons buttons;
        QMessageBox::Icon qtIcon;
        QMessageBox::StandardButtons qtButtons;
        QMessageBox::StandardButton press;
        MessageAnswer answer;
    } cases[] = {
        {MessageIcon::Exclamation, MessageButtons::Ok, QMessageBox::Warning, QMessageBox::Ok,
         QMessageBox::Ok, MessageAnswer::Ok},
        {MessageIcon::Stop, MessageButtons::Ok, QMessageBox::Critical, QMessageBox::Ok,
         QMessageBox::Ok, MessageAnswer::Ok},
        {MessageIcon::Question, MessageButtons::YesNo, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, MessageAnswer::Yes},
        {MessageIcon::Question, MessageButtons::YesNo, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No, QMessageBox::No, MessageAnswer::No},
    };
    QtMessageBoxes boxes;
    QWidget owner;
    for (const Case& c : cases) {
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QWidget* parent = nullptr;
        auto ran = WhenModalShows<QMessageBox>([&](QMessageBox* box) {
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            parent = box->parentWidget();
            box->button(c.press)->click();
        });
        const MessageAnswer answer =
            boxes.Show({&owner, "This Pallet file could not be loaded.", c.icon, c.buttons});
        ASSERT_TRUE(ran->Ran());
        // The caption is fixed, whatever the message says.
        EXPECT_EQ(caption, "Korvell Color Picker");
        EXPECT_EQ(text, "This Pallet file could not be loaded.");
        EXPECT_EQ(icon, c.qtIcon);
        EXPECT_EQ(buttons, c.qtButtons);
        EXPECT_EQ(parent, &owner);
        EXPECT_EQ(answer, c.answer);
    }
}

} // namespace
} // namespace korvell
