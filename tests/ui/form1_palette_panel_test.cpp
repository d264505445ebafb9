// The palette panel of the main window: the grid, the pick on it, "Load Another Pallet" and
// "Create A New Pallet", and how they share WorkingPallet and the dialog object with the editor.

#include "find_control.h"
#include "form1_fixture.h"
#include "modal_dialog_driver.h"
#include "palette_test_support.h"
#include "platform/qt/qt_dialog_runner.h"
#include "ui/palette_editor/frmnew.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/picture_surface.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

namespace korvell::test {
namespace {

constexpr PackedColor kGrey = 0x00808080;
constexpr PackedColor kWhite = 0x00FFFFFF;

class PalletPanelTest : public ::testing::Test {
protected:
    // Each test starts from a window built by Create on the scripted CDialog that TestServices
    // holds, so file requests are recorded and answered from a script.
    void SetUp() override { Create(dialogs.dialog); }

    // Resets the old window first, so only one Form1 at a time refers to state and a dialog
    // object. The services copy has only its dialog replaced. OpenOnBlack puts the window in the
    // state the tests start from: bars at zero and a grey grid, without the splash of Load.
    void Create(CDialog& dialog) {
        form.reset();
        Form1Services withDialog = dialogs.ForForm1();
        withDialog.dialog = dialog;
        form = std::make_unique<Form1>(state, withDialog);
        form->OpenOnBlack();
    }

    // The palette grid of a window (the main window's or the editor's), by its object name.
    static PictureSurface* GridOf(const QWidget& window) {
        // Looked up by object name, so the same helper serves Form1 and frmnew, whose grids are
        // both named PicPallet.
        return Control<PictureSurface>(window, QStringLiteral("PicPallet"));
    }
    PictureSurface* Grid() const { return GridOf(*form); }

    // The three colour bars as one RGB, so a pick can be compared with Split of the expected
    // packed colour.
    RGB Bars() const {
        return RGB{Control<QScrollBar>(*form, "hsbred")->value(),
                   Control<QScrollBar>(*form, "hsbgreen")->value(),
                   Control<QScrollBar>(*form, "hsbblue")->value()};
    }
    PackedColor GridPixel(int x, int y) const { return Grid()->Point(x, y); }

    // A press then a release at the same widget point, with no modifiers. The tests assume widget
    // pixels map one to one onto the 256 by 128 grid image: a press at (255, 127) lands in cell
    // (7, 3).
    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(Grid(), button, {}, {x, y});
        QTest::mouseRelease(Grid(), button, {}, {x, y});
    }

    // "Load Another Pallet" with the open dialog answering `path`.
    void LoadAnother(const QString& path) {
        // The answer must be queued before the click, because the click runs the open dialog at
        // once.
        dialogs.runner.ConfirmFile(path);
        QTest::mouseClick(Control<LinkLabel>(*form, "Label2"), Qt::LeftButton);
    }
    void CreateNew() { QTest::mouseClick(Control<LinkLabel>(*form, "Label3"), Qt::LeftButton); }

    // Writes DistinctColours(seed) under the given header signature. "Pal" gives a file OpenPallet
    // accepts; the tests expect "PAL" and "pal" to be refused, so the signature match is case
    // sensitive.
    QString WritePallet(const QString& name, int seed, const char* signature = "Pal") {
        return folder.Write(name, PalletBytes(DistinctColours(seed), signature));
    }
    // Entries are stored row by row, nine to a row, so cell (7, 3) is entry 7 + 9 * 3 = 34. Only
    // columns 0 to 7 and rows 0 to 3 are drawn.
    static PackedColor Cell(int seed, int column, int row) {
        return DistinctColours(seed)[column + 9 * row];
    }

    // Shared by Form1 and its editor: WorkingPallet and Pick are read and written by both windows.
    AppState state;
    TestServices dialogs;
    PalletFolder folder;
    // Declared last, so it is destroyed first, before the state and services it refers to.
    std::unique_ptr<Form1> form;
};

TEST_F(PalletPanelTest, GridStartsGreyWithTheCrossPointer) {
    // Eight columns by four rows of 32-pixel cells. The two opposite corners show the whole image
    // starts grey.
    EXPECT_EQ(Grid()->Image().size(), QSize(256, 128));
    EXPECT_EQ(GridPixel(0, 0), kGrey);
    EXPECT_EQ(GridPixel(255, 127), kGrey);
    EXPECT_EQ(Grid()->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(Control<LinkLabel>(*form, "Label2")->text(), "Load Another Pallet");
    EXPECT_EQ(Control<LinkLabel>(*form, "Label3")->text(), "Create A New Pallet");
}

TEST_F(PalletPanelTest, OpenPalletDrawsAPalletAndReportsOne) {
    // Each cell is sampled at its centre, 32 * column + 16 by 32 * row + 16.
    EXPECT_EQ(form->OpenPallet(WritePallet("warm.pal", 3).toStdString()), 1);
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(GridPixel(32 * c + 16, 32 * r + 16), Cell(3, c, r)) << c << "," << r;
        }
    }
    // Every entry read lands in the shared palette, including those the grid never draws.
    EXPECT_EQ(state.WorkingPallet.Colors, DistinctColours(3));
}

TEST_F(PalletPanelTest, OpenPalletReportsZeroAndKeepsTheGridForWhatIsNoPallet) {
    // A good palette is drawn first, so each failure below can be seen to leave its cells in
    // place.
    form->OpenPallet(WritePallet("old.pal", 1).toStdString());
    // A folder whose name looks like a palette file: opening it must fail like a missing file.
    QDir().mkpath(folder.Path("dir.pal"));
    // Two wrong-case signatures, a missing file, a file in a missing folder, and the folder above.
    const QString cases[] = {WritePallet("upper.pal", 2, "PAL"), WritePallet("lower.pal", 2, "pal"),
                             folder.Path("missing.pal"), folder.Path("missing/x.pal"),
                             folder.Path("dir.pal")};
    for (const QString& path : cases) {
        EXPECT_EQ(form->OpenPallet(path.toStdString()), 0) << path.toStdString();
        EXPECT_EQ(GridPixel(16, 16), Cell(1, 0, 0)) << path.toStdString();
    }
}

TEST_F(PalletPanelTest, LeftPressAnywhereInACellPicksItsColour) {
    form->OpenPallet(WritePallet("warm.pal", 5).toStdString());
    // The cell is column x / 32 and row y / 32. For example, (240, 110) gives 7, 3; (31, 31) is
    // still cell 0, 0; (32, 0) already starts cell 1, 0.
    struct Case {
        QPoint press;
        int column, row;
    } cases[] = {
        {{224, 96}, 7, 3}, {{240, 110}, 7, 3}, {{31, 31}, 0, 0},
        {{32, 0}, 1, 0},   {{255, 127}, 7, 3}, {{100, 70}, 3, 2},
    };
    for (const Case& c : cases) {
        Press(c.press.x(), c.press.y());
        const PackedColor expected = Cell(5, c.column, c.row);
        // A pick both stores the packed colour and moves the bars to its split channels.
        EXPECT_EQ(state.Pick.PickedColor, expected) << c.press.x() << "," << c.press.y();
        EXPECT_EQ(Bars(), Split(expected)) << c.press.x() << "," << c.press.y();
    }
}

// A file holds nine columns and at least five rows, but the grid draws only 8 by 4, so no drawn
// pixel may carry an entry from column 8 or row 4.
TEST_F(PalletPanelTest, EntriesOfColumnEightAndRowFourAreNeverShown) {
    form->OpenPallet(WritePallet("warm.pal", 9).toStdString());
    const QImage grid = Grid()->Image();
    for (int c = 0; c < 9; ++c) {
        // As c runs from 0 to 8, c % 5 walks column 8 down rows 0 to 4, while c walks row 4 across
        // columns 0 to 8.
        const PackedColor hidden[] = {Cell(9, 8, c % 5), Cell(9, c, 4)};
        for (PackedColor colour : hidden) {
            // Every eighth pixel in each direction is enough, since each cell is 32 pixels wide.
            for (int y = 0; y < grid.height(); y += 8) {
                for (int x = 0; x < grid.width(); x += 8) {
                    ASSERT_NE(GridPixel(x, y), colour) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(PalletPanelTest, RightAndMiddlePressesChangeNothing) {
    form->OpenPallet(WritePallet("warm.pal", 5).toStdString());
    // UpdateCount counts the window's refreshes; an unchanged count shows other buttons start no
    // pick at all.
    const int refreshes = form->UpdateCount();
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        Press(100, 70, button);
    }
    EXPECT_EQ(Bars(), (RGB{0, 0, 0}));
    EXPECT_EQ(form->UpdateCount(), refreshes);
}

TEST_F(PalletPanelTest, PickRefreshesOnceThenOncePerBarThatMoves) {
    // The grid is a picture: paint two cells directly.
    Grid()->FillRect(0, 0, 31, 31, ComposeColor(10, 20, 30));
    Grid()->FillRect(32, 0, 63, 31, ComposeColor(10, 99, 30));
    struct Case {
        int x;
        int refreshes;
        std::string code;
    } cases[] = {{5, 4, "10-20-30"}, {5, 1, "10-20-30"}, {40, 2, "10-99-30"}};
    for (const Case& c : cases) {
        const int before = form->UpdateCount();
        Press(c.x, 5);
        EXPECT_EQ(form->UpdateCount() - before, c.refreshes) << c.x;
        EXPECT_EQ(Control<QLineEdit>(*form, "txtShCol")->text().toStdString(), c.code);
    }
}

TEST_F(PalletPanelTest, GoodLoadPicksCellZeroZero) {
    // A good load through the link picks cell (0, 0) at once and says nothing.
    LoadAnother(WritePallet("warm.pal", 4));
    EXPECT_TRUE(dialogs.messages.shown.empty());
    EXPECT_EQ(Bars(), Split(Cell(4, 0, 0)));
    EXPECT_EQ(state.Pick.PickedColor, Cell(4, 0, 0));
    EXPECT_EQ(GridPixel(255, 127), Cell(4, 7, 3));
}

TEST_F(PalletPanelTest, LoadDialogIsPreparedWithTheEditorAsOwner) {
    // The flags are set first, so the test can see that the link clears them to zero before the
    // open dialog runs.
    dialogs.dialog.SetFlags(2); // left by a colour dialog
    dialogs.runner.CancelFile();
    QTest::mouseClick(Control<LinkLabel>(*form, "Label2"), Qt::LeftButton);
    ASSERT_EQ(dialogs.runner.fileRequests.size(), 1u);
    const FileDialogRequest& request = dialogs.runner.fileRequests[0];
    ASSERT_NE(form->PalletEditor(), nullptr);
    EXPECT_EQ(request.owner, form->PalletEditor());
    EXPECT_FALSE(request.save);
    EXPECT_FALSE(request.mustExist);
    EXPECT_EQ(request.title, "Open Pallet");
    // The filter is passed on in Qt's form: the description, then its patterns in parentheses.
    EXPECT_EQ(request.nameFilters, QStringList{"Pallet Files (*.pal) (*.pal)"});
    // The starting folder of the open dialog comes from the services TestServices supplies.
    EXPECT_EQ(request.initialDir, "/home/someone/pallets/");
    EXPECT_EQ(dialogs.dialog.flags(), 0);
}

TEST_F(PalletPanelTest, WrongSignatureKeepsTheOldGridAndALaterPressPicksFromIt) {
    LoadAnother(WritePallet("old.pal", 1));
    const RGB before = Bars();
    // The signature check fails after reading, so WorkingPallet already holds the rejected
    // colours. The grid is not redrawn and the bars do not move.
    LoadAnother(WritePallet("bad.pal", 2, "PAL"));

    ASSERT_EQ(dialogs.messages.shown.size(), 1u);
    EXPECT_EQ(dialogs.messages.shown[0].text, "This Pallet file could not be loaded.");
    EXPECT_EQ(dialogs.messages.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(dialogs.messages.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(dialogs.messages.shown[0].owner, form.get());
    EXPECT_EQ(Bars(), before);
    EXPECT_EQ(state.WorkingPallet.Colors, DistinctColours(2)); // what was read

    // The pick reads the grid's pixels, not WorkingPallet, so it still gives seed 1's cell (3, 2).
    Press(100, 70);
    EXPECT_EQ(Bars(), Split(Cell(1, 3, 2)));
}

// The extension is checked before anything is read: the Stop message appears, and WorkingPallet
// never receives seed 2.
TEST_F(PalletPanelTest, WrongExtensionIsRefusedBeforeTheFileIsRead) {
    LoadAnother(WritePallet("old.pal", 1));
    LoadAnother(WritePallet("warm.txt", 2));
    ASSERT_EQ(dialogs.messages.shown.size(), 1u);
    EXPECT_EQ(dialogs.messages.shown[0].text, "This is not a valid Pallet File Format.");
    EXPECT_EQ(dialogs.messages.shown[0].icon, MessageIcon::Stop);
    EXPECT_EQ(GridPixel(16, 16), Cell(1, 0, 0));
    EXPECT_NE(state.WorkingPallet.Colors, DistinctColours(2));
}

TEST_F(PalletPanelTest, PalletThatCannotBeOpenedSaysItCouldNotBeLoaded) {
    LoadAnother(WritePallet("old.pal", 1));
    const QString cases[] = {folder.Path("missing.pal"), folder.Path("no-folder/x.pal")};
    for (const QString& path : cases) {
        // The list is cleared on each turn, so the count covers only this load.
        dialogs.messages.shown.clear();
        LoadAnother(path);
        ASSERT_EQ(dialogs.messages.shown.size(), 1u) << path.toStdString();
        EXPECT_EQ(dialogs.messages.shown[0].text, "This Pallet file could not be loaded.");
        EXPECT_EQ(GridPixel(16, 16), Cell(1, 0, 0));
        // The bars keep the cell (0, 0) pick made by the first, good load.
        EXPECT_EQ(Bars(), Split(Cell(1, 0, 0)));
    }
}

TEST_F(PalletPanelTest, FirstDialogCreatesTheEditorHiddenAndACancelLeavesTheMainGrid) {
    form->OpenPallet(WritePallet("old.pal", 1).toStdString());
    ASSERT_EQ(form->PalletEditor(), nullptr);

    bool editorHiddenAtDialog = false;
    bool blankedAtDialog = false;
    // The callback runs while the dialog would be up, so it sees the editor and the palette at
    // that moment.
    dialogs.runner.OnFile([&](const FileDialogRequest& request) {
        frmnew* editor = form->PalletEditor();
        // The first file dialog creates the editor hidden and makes it the dialog's owner.
        editorHiddenAtDialog = editor != nullptr && !editor->isVisible() && request.owner == editor;
        // The editor's start-up has already filled every entry with white before the dialog is
        // asked.
        blankedAtDialog =
            std::all_of(state.WorkingPallet.Colors.begin(), state.WorkingPallet.Colors.end(),
                        [](std::int32_t v) { return v == kWhite; });
        return FileDialogAnswer{}; // cancelled
    });
    QTest::mouseClick(Control<LinkLabel>(*form, "Label2"), Qt::LeftButton);
    EXPECT_TRUE(editorHiddenAtDialog);
    EXPECT_TRUE(blankedAtDialog);
    EXPECT_EQ(GridPixel(16, 16), Cell(1, 0, 0));
    EXPECT_TRUE(dialogs.messages.shown.empty());

    // "Create A New Pallet" shows that editor as it is: no new start-up blanks the palette.
    frmnew* editor = form->PalletEditor();
    // Marks an entry the grid never draws. If CreateNew ran the editor's start-up again, this
    // entry would be blanked to white.
    state.WorkingPallet.At(8, 4) = 0x123456;
    CreateNew();
    EXPECT_EQ(form->PalletEditor(), editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(GridOf(*editor)->Point(16, 16), kWhite);
    EXPECT_EQ(state.WorkingPallet.At(8, 4), 0x123456);
}

TEST_F(PalletPanelTest, CreateANewPalletCreatesTheEditorOnlyWhenAbsent) {
    state.WorkingPallet.Colors = DistinctColours(1);
    CreateNew();
    frmnew* first = form->PalletEditor();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // The editor's start-up ran on creation and blanked the palette loaded just before.
    EXPECT_EQ(state.WorkingPallet.At(0, 0), kWhite); // its start-up ran
    // The shared dialog object is handed the new editor as its window.
    EXPECT_EQ(dialogs.dialog.DlgHwnd(), first);

    CreateNew();
    EXPECT_EQ(form->PalletEditor(), first);

    // Closed, it is gone; the next command creates it again with a fresh start-up.
    first->close();
    // Closing only schedules the deletion, and sending DeferredDelete carries it out. Only then
    // does PalletEditor report null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->PalletEditor(), nullptr);
    state.WorkingPallet.Colors = DistinctColours(1);
    CreateNew();
    ASSERT_NE(form->PalletEditor(), nullptr);
    EXPECT_EQ(state.WorkingPallet.At(0, 0), kWhite);
}

TEST_F(PalletPanelTest, EditorSavesWhatTheMainWindowLoadedPlusItsOwnPicks) {
    CreateNew();
    frmnew* editor = form->PalletEditor();
    // The main window's load rewrites the shared WorkingPallet, even though the editor's grid
    // keeps its white cells.
    LoadAnother(WritePallet("main.pal", 6));
    // The editor's grid is not redrawn.
    EXPECT_EQ(GridOf(*editor)->Point(16, 16), kWhite);

    // The colour dialog's answer is queued before the pick on the editor's grid that asks for it.
    dialogs.runner.ConfirmColour(0x00ABCDEF);
    editor->GetCoords(40, 40);
    // (40, 40) is cell (1, 1), entry 1 + 9 * 1 = 10, which takes the chosen colour.
    QTest::mousePress(GridOf(*editor), Qt::LeftButton, {}, {40, 40});
    QTest::mouseRelease(GridOf(*editor), Qt::LeftButton, {}, {40, 40});

    dialogs.runner.ConfirmFile(folder.Path("saved.pal"));
    QTest::mouseClick(Control<LinkLabel>(*editor, "Label1"), Qt::LeftButton);
    auto expected = DistinctColours(6);
    expected[1 + 9 * 1] = 0x00ABCDEF;
    // The saved file holds seed 6's colours, loaded through the main window, with the editor's one
    // pick.
    EXPECT_EQ(folder.Read("saved.pal"), PalletBytes(expected));
    // The editor's dialogs are owned by the editor after the main window prepared them too.
    EXPECT_EQ(dialogs.runner.fileRequests.back().owner, editor);
}

TEST_F(PalletPanelTest, DestroyingTheMainWindowDestroysTheEditor) {
    CreateNew();
    QPointer<frmnew> editor = form->PalletEditor();
    form.reset();
    // The editor is owned by the main window and goes with it.
    EXPECT_TRUE(editor.isNull());
}

TEST_F(PalletPanelTest, ClosingTheMainWindowClosesTheShownEditor) {
    form->show();
    CreateNew();
    QPointer<frmnew> editor = form->PalletEditor();
    ASSERT_TRUE(editor && editor->isVisible());

    EXPECT_TRUE(form->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The editor may be deleted or only hidden; either way, it must no longer be shown.
    EXPECT_TRUE(editor.isNull() || !editor->isVisible());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(PalletPanelTest, LoadThroughTheRealFileDialog) {
    QtDialogRunner realRunner;
    CDialog realDialog(realRunner);
    // Rebuilds the window on a CDialog that runs Qt's own file dialog instead of the script.
    Create(realDialog);
    const QString path = WritePallet("Warm.pal", 8);
    QWidget* owner = nullptr;
    // Runs when the modal QFileDialog appears: it notes the dialog's parent, types the path into
    // the name field and accepts.
    auto watch = WhenModalShows<QFileDialog>([&](QFileDialog* fileDialog) {
        owner = fileDialog->parentWidget();
        auto* edit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        // The dialog must be active and the field focused for the typed keys to reach it.
        QApplication::setActiveWindow(fileDialog);
        edit->setFocus();
        QTest::keyClicks(edit, path);
        // A direct call accepts at once, inside the dialog's own modal loop.
        QMetaObject::invokeMethod(fileDialog, "accept", Qt::DirectConnection);
    });
    QTest::mouseClick(Control<LinkLabel>(*form, "Label2"), Qt::LeftButton);
    ASSERT_TRUE(watch->Ran());
    EXPECT_EQ(owner, form->PalletEditor());
    EXPECT_EQ(realDialog.FileName(), path.toStdString());
    EXPECT_EQ(Bars(), Split(Cell(8, 0, 0)));
    // realDialog is a local and would be destroyed before the fixture's form, which still refers
    // to it.
    form.reset(); // before the dialog object it uses
}

} // namespace
} // namespace korvell::test
