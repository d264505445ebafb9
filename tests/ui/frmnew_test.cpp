/*
 * Drives the frmnew palette editor through its real window: the fixture builds it over an AppState
 * and fake services, sends pointer input to the window and clicks its links, then checks the
 * working pallet, the grid's pixels, the files in a temporary folder and the requests and messages
 * the fakes recorded. Each dialog answer (a colour, a file name, a cancel or a Yes/No) is queued
 * on the fakes before the click that opens the dialog. The grid shows 8 by 4 cells of 32 pixels,
 * while a file holds a 3-byte signature and 45 four-byte entries (183 bytes) in rows of 9, so cell
 * (c, r) is entry c + 9r at byte 3 + 4(c + 9r), and 13 entries are never shown.
 */
#include "ui/palette_editor/frmnew.h"

#include "find_control.h"
#include "palette_test_support.h"
#include "shell/window_icons.h"
#include "temp_folder.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/picture_surface.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace korvell {
namespace {

using test::DistinctColours;
using test::EntryAt;
using test::PalletBytes;

constexpr PackedColor kWhite = 0x00FFFFFF;
constexpr PackedColor kPicked = 0x00102030;

class FrmnewTest : public ::testing::Test {
protected:
    void SetUp() override { Create(); }

    // The editor goes into a QPointer, so the pointer turns null when the window deletes itself on
    // close, and TearDown then deletes nothing.
    void Create() { editor = new frmnew(state, services.ForEditor()); }

    void TearDown() override { delete editor.data(); }

    void Show() {
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    }

    // The editor's controls, by their object names.
    template <typename T = QWidget> T* Find(const QString& name) const {
        return test::Control<T>(*editor, name);
    }
    PictureSurface* Grid() const { return Find<PictureSurface>(QStringLiteral("PicPallet")); }
    QWidget* Marker() const { return Find(QStringLiteral("ShpMove")); }

    // Pointer input through the window, as the desktop delivers it: the widget under the point
    // (or the one holding the pointer while a button is down) gets it.
    QPoint OnGrid(QPoint p) const { return Grid()->mapTo(editor.data(), p); }
    // Input goes to the window handle, not to a widget, so Qt routes it as the desktop would: to
    // the widget under the point, or to the one holding the pointer while a button is down.
    void MoveTo(QPoint windowPos) { QTest::mouseMove(editor->windowHandle(), windowPos); }
    void MoveOnGrid(int x, int y) { MoveTo(OnGrid({x, y})); }
    void PressOnGrid(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(editor->windowHandle(), button, {}, OnGrid({x, y}));
    }
    void ReleaseOnGrid(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(editor->windowHandle(), button, {}, OnGrid({x, y}));
    }
    // Moves onto a cell, then clicks it while the colour dialog answers `colour`.
    void PickCell(int column, int row, PackedColor colour) {
        // A point 10 pixels into the cell; cell (3, 2) gives (106, 74). The move comes before the
        // press so that hover handling sees the cell first.
        const int x = 32 * column + 10;
        const int y = 32 * row + 10;
        services.runner.ConfirmColour(colour);
        MoveOnGrid(x, y);
        PressOnGrid(x, y);
        ReleaseOnGrid(x, y);
    }

    void Save(const QString& name) {
        services.runner.ConfirmFile(folder.Path(name));
        // Label1 is the Save link, Label3 the Load link and Label4 the Reset link; the file name
        // comes from the queued answer.
        QTest::mouseClick(Find<LinkLabel>("Label1"), Qt::LeftButton);
    }
    void Load(const QString& path) {
        services.runner.ConfirmFile(path);
        QTest::mouseClick(Find<LinkLabel>("Label3"), Qt::LeftButton);
    }

    PackedColor GridPixel(int x, int y) const { return Grid()->Point(x, y); }

    AppState state;
    test::TestServices services;
    test::PalletFolder folder;
    QPointer<frmnew> editor;
};

TEST_F(FrmnewTest, LayoutOfTheWindow) {
    EXPECT_EQ(editor->windowTitle(), "New Pallet");
    EXPECT_EQ(editor->size(), QSize(288, 190));
    // Equal minimum and maximum sizes make the window fixed in size.
    EXPECT_EQ(editor->minimumSize(), editor->maximumSize());
    EXPECT_EQ(editor->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(Find<QGroupBox>("Frame1")->title(), "Customize Your Pallet");
    EXPECT_EQ(Grid()->toolTip(), "Click to add color");
    struct Case {
        QWidget* widget;
        QRect geometry;
        QString text;
    } cases[] = {
        {Find<QGroupBox>("Frame1"), {8, 8, 273, 153}, {}},
        {Grid(), {8, 16, 256, 128}, {}},
        {Marker(), {0, 0, 32, 32}, {}},
        {Find<LinkLabel>("Label3"), {12, 168, 60, 13}, "Load  Pallet"},
        {Find<LinkLabel>("Label1"), {72, 168, 143, 13}, "Save Pallet"},
        {Find<LinkLabel>("Label4"), {216, 168, 59, 13}, "Reset Pallet"},
        {Find<PictureSurface>("PicCol"), {24, 326, 32, 32}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.widget->geometry(), c.geometry) << c.widget->objectName().toStdString();
        if (auto* link = qobject_cast<LinkLabel*>(c.widget)) {
            EXPECT_EQ(link->text(), c.text);
            EXPECT_TRUE(link->font().underline());
            EXPECT_EQ(link->cursor().shape(), HandCursor().shape());
        }
    }
    // The swatch lies below the client area.
    EXPECT_FALSE(editor->rect().intersects(Find<PictureSurface>("PicCol")->geometry()));
}

TEST_F(FrmnewTest, TheWindowHasACloseBoxOnly) {
    const Qt::WindowFlags flags = editor->windowFlags();
    // CustomizeWindowHint is what lets the minimise and maximise buttons be left off while the
    // close button stays.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

// Each caption shows whole in its place, measured with the font the editor draws it in (the
// face the classic one is mapped to on this machine), and no link reaches into the next one.
TEST_F(FrmnewTest, EveryCaptionShowsWholeInItsPlace) {
    struct Caption {
        QWidget* control;
        QString text;
        QFont font;
        QRect room; // where the caption is drawn, in the control
    };
    std::vector<Caption> captions;
    for (const char* name : {"Label3", "Label1", "Label4"}) {
        auto* link = Find<LinkLabel>(name);
        captions.push_back({link, link->text(), link->font(), link->contentsRect()});
    }
    // The frame's caption sits on its top line, indented from either side, above the grid.
    auto* frame = Find<QGroupBox>("Frame1");
    // The frame caption may use the frame width less 8 pixels on each side, and the height above
    // the grid's top (y 16).
    captions.push_back(
        {frame, frame->title(), frame->font(), QRect(8, 0, frame->width() - 2 * 8, Grid()->y())});

    for (const Caption& c : captions) {
        SCOPED_TRACE(c.control->objectName().toStdString() + ": " + c.text.toStdString());
        const QFontMetrics metrics(c.font);
        EXPECT_LE(metrics.horizontalAdvance(c.text), c.room.width())
            << "cut off in " << QFontInfo(c.font).family().toStdString() << " "
            << QFontInfo(c.font).pixelSize() << " px";
        EXPECT_LE(metrics.height(), c.room.height()) << "cut at the bottom";
    }

    const QWidget* links[] = {Find<LinkLabel>("Label3"), Find<LinkLabel>("Label1"),
                              Find<LinkLabel>("Label4")};
    for (std::size_t i = 0; i + 1 < std::size(links); ++i) {
        // QRect::right() is the last column inside the rect, so right ≤ next left - 1 means the
        // two links share no column; Label3 at x 12, width 60, ends at 71 and Label1 starts at 72.
        EXPECT_LE(links[i]->geometry().right(), links[i + 1]->geometry().left() - 1)
            << links[i]->objectName().toStdString() << " covers the link beside it";
    }
    for (const QWidget* link : links) {
        EXPECT_TRUE(editor->rect().contains(link->geometry())) << link->objectName().toStdString();
    }
}

TEST_F(FrmnewTest, LinksAreUnderlinedWithTheHandPointer) {
    for (QLabel* link :
         {Find<LinkLabel>("Label3"), Find<LinkLabel>("Label1"), Find<LinkLabel>("Label4")}) {
        EXPECT_TRUE(link->font().underline()) << link->text().toStdString();
        EXPECT_EQ(link->cursor().shape(), HandCursor().shape()) << link->text().toStdString();
    }
}

TEST_F(FrmnewTest, StartUpPreparesTheDialogBlanksThePalletAndShowsTheMarker) {
    // The editor made in SetUp is destroyed first, so construction can be checked against dialog
    // flags of 2 and a non-white pallet.
    delete editor.data();
    services.dialog.SetFlags(2);
    state.WorkingPallet.Colors = DistinctColours();
    Create();

    EXPECT_EQ(services.dialog.DlgHwnd(), editor.data());
    // Building the editor makes it the owner of the colour dialog, resets the flags to 0, turns
    // all 45 entries white and paints the whole 256 x 128 grid white with the marker on cell (0,
    // 0).
    EXPECT_EQ(services.dialog.flags(), 0);
    for (std::int32_t entry : state.WorkingPallet.Colors) {
        EXPECT_EQ(entry, kWhite);
    }
    const QImage grid = Grid()->Image();
    EXPECT_EQ(grid.size(), QSize(256, 128));
    for (const QPoint p : {QPoint(0, 0), QPoint(255, 127), QPoint(130, 70)}) {
        EXPECT_EQ(GridPixel(p.x(), p.y()), kWhite);
    }
    EXPECT_FALSE(Marker()->isHidden());
    EXPECT_EQ(Marker()->pos(), QPoint(0, 0));
    EXPECT_EQ(editor->MarkX(), 0);
    EXPECT_EQ(editor->MarkY(), 0);
    // The program's icon in every size of its group, whatever the application's icon is.
    EXPECT_FALSE(editor->windowIcon().availableSizes().isEmpty());
    // The icon must carry exactly the sizes of the program's icon group.
    EXPECT_EQ(editor->windowIcon().availableSizes(),
              IconGroup(QStringLiteral("AAA")).availableSizes());
}

TEST_F(FrmnewTest, ColorLIsWhiteForNonZeroAndBlackForZeroOrNone) {
    // Any non-zero value, -1 included, maps to white; zero or no value maps to black.
    EXPECT_EQ(frmnew::ColorL(7), kWhite);
    EXPECT_EQ(frmnew::ColorL(-1), kWhite);
    EXPECT_EQ(frmnew::ColorL(0), 0);
    EXPECT_EQ(frmnew::ColorL(std::nullopt), 0);
}

// Saving right after start-up writes the 45 white entries the constructor set, and shows no
// message.
TEST_F(FrmnewTest, SavingAtOnceWritesFortyFiveWhites) {
    Save("white.pal");
    const QByteArray bytes = folder.Read("white.pal");
    EXPECT_EQ(bytes, PalletBytes([] {
                  std::array<std::int32_t, 45> whites{};
                  whites.fill(kWhite);
                  return whites;
              }()));
    EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(FrmnewTest, PickInCellThreeTwoLandsAtOffset87AndPaintsItsSquare) {
    Show();
    PickCell(3, 2, kPicked);

    EXPECT_EQ(state.WorkingPallet.At(3, 2), kPicked);
    EXPECT_EQ(services.runner.colourRequests.size(), 1u);
    EXPECT_TRUE(services.runner.colourRequests[0].fullOpen);
    // The click at (106, 74) is snapped to the top left of its cell, (96, 64); the square is
    // painted from there to (127, 95), both corners included.
    EXPECT_EQ(editor->ClickX(), 96);
    EXPECT_EQ(editor->ClickY(), 64);
    // The square (96, 64)-(127, 95) and nothing around it.
    for (const QPoint p : {QPoint(96, 64), QPoint(127, 64), QPoint(96, 95), QPoint(127, 95)}) {
        EXPECT_EQ(GridPixel(p.x(), p.y()), kPicked) << p.x() << "," << p.y();
    }
    for (const QPoint p : {QPoint(95, 64), QPoint(128, 64), QPoint(96, 63), QPoint(96, 96)}) {
        EXPECT_EQ(GridPixel(p.x(), p.y()), kWhite) << p.x() << "," << p.y();
    }

    Save("picked.pal");
    const QByteArray bytes = folder.Read("picked.pal");
    // 183 bytes is the 3-byte signature plus 45 entries of 4 bytes; cell (3, 2) is entry 3 + 9 × 2
    // = 21, at byte 87, with its neighbours 83 and 91 still white.
    ASSERT_EQ(bytes.size(), 183);
    EXPECT_EQ(EntryAt(bytes, 87), kPicked);
    EXPECT_EQ(EntryAt(bytes, 83), kWhite);
    EXPECT_EQ(EntryAt(bytes, 91), kWhite);
}

TEST_F(FrmnewTest, CancelledColourDialogChangesNoEntryAndNoCell) {
    Show();
    services.runner.CancelColour();
    MoveOnGrid(40, 40);
    PressOnGrid(40, 40);
    ReleaseOnGrid(40, 40);
    // The dialog was still asked for once, but the cancel leaves entry (1, 1) and its square
    // white.
    EXPECT_EQ(services.runner.colourRequests.size(), 1u);
    EXPECT_EQ(state.WorkingPallet.At(1, 1), kWhite);
    EXPECT_EQ(GridPixel(40, 40), kWhite);
}

TEST_F(FrmnewTest, RightAndMiddlePressesOpenNoDialog) {
    Show();
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        MoveOnGrid(40, 40);
        PressOnGrid(40, 40, button);
        ReleaseOnGrid(40, 40, button);
    }
    EXPECT_TRUE(services.runner.colourRequests.empty());
    // Only the left button opens the colour dialog, and no button leaves the editor holding the
    // mouse once it is released.
    EXPECT_FALSE(editor->MouseHeld());
}

TEST_F(FrmnewTest, SaveClearsThePalletSoTheNextSaveWritesZeros) {
    Show();
    Save("first.pal");
    Save("second.pal");
    // A successful save zeroes every entry while the grid keeps its colours, so the second save
    // writes a pallet of all-zero entries.
    EXPECT_EQ(folder.Read("second.pal"), PalletBytes({}));

    PickCell(0, 0, kPicked);
    Save("third.pal");
    std::array<std::int32_t, 45> expected{};
    expected[0] = kPicked;
    EXPECT_EQ(folder.Read("third.pal"), PalletBytes(expected));
    // The grid keeps showing what was saved.
    EXPECT_EQ(GridPixel(5, 5), kPicked);
}

TEST_F(FrmnewTest, SaveAsksBeforeReplacingOnlyAfterAColourPick) {
    Show();
    folder.Write("existing.pal", PalletBytes(DistinctColours()));
    Save("existing.pal");
    // The overwrite question is asked only once a colour has been picked since the last save; the
    // first save overwrites the existing file without it.
    EXPECT_FALSE(services.runner.fileRequests.back().confirmOverwrite);
    PickCell(1, 1, kPicked);
    Save("existing.pal");
    EXPECT_TRUE(services.runner.fileRequests.back().confirmOverwrite);
}

// The extension is appended unless the name already ends in ".pal", in any case: "Warm.Pal" is
// kept, but "Warm.pal.bak" gets a second ".pal".
TEST_F(FrmnewTest, SaveAppendsTheExtensionUnlessTheNameEndsInPal) {
    struct Case {
        QString chosen;
        QString written;
    } cases[] = {
        {"Warm", "Warm.pal"},
        {"Warm.Pal", "Warm.Pal"},
        {"Warm.pal.bak", "Warm.pal.bak.pal"},
    };
    for (const Case& c : cases) {
        Save(c.chosen);
        EXPECT_TRUE(folder.Exists(c.written)) << c.written.toStdString();
    }
    EXPECT_FALSE(folder.Exists("Warm"));
}

TEST_F(FrmnewTest, SaveDialogIsTheEditorsPalletDialog) {
    services.runner.CancelFile();
    QTest::mouseClick(Find<LinkLabel>("Label1"), Qt::LeftButton);
    const FileDialogRequest& request = services.runner.fileRequests.at(0);
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.owner, editor.data());
    EXPECT_EQ(request.title, "Save Pallet");
    EXPECT_EQ(request.nameFilters, QStringList{"Pallet Files (*.pal) (*.pal)"});
    // The initial folder is the one the fake services report for pallets.
    EXPECT_EQ(request.initialDir, "/home/someone/pallets/");
    // Cancelled: nothing written, palette kept.
    EXPECT_EQ(state.WorkingPallet.At(0, 0), kWhite);
}

TEST_F(FrmnewTest, MarkerStaysOnTheVisibleCellsWhenDraggedBeyondEachEdge) {
    Show();
    services.runner.CancelColour();
    PressOnGrid(100, 70);
    struct Case {
        QPoint to;
        QPoint marker;
    } cases[] = {
        {{300, 70}, {224, 64}}, // beyond the right edge: column 7
        {{100, 200}, {96, 96}}, // beyond the bottom: row 3
        {{-40, 70}, {0, 64}},   // beyond the left edge: column 0
        {{100, -40}, {96, 0}},  // above the top: row 0
        {{-5, -5}, {0, 0}},
    };
    for (const Case& c : cases) {
        MoveOnGrid(c.to.x(), c.to.y());
        EXPECT_EQ(QPoint(editor->MarkX(), editor->MarkY()), c.marker)
            << c.to.x() << "," << c.to.y();
        EXPECT_EQ(Marker()->pos(), c.marker);
        EXPECT_TRUE(Marker()->isVisible());
    }
    // The colour dialog was queued to cancel, so this release leaves no mouse hold behind.
    ReleaseOnGrid(100, 200);
    EXPECT_FALSE(editor->MouseHeld());
}

TEST_F(FrmnewTest, GetCoordsTakesTheNearestPixelHalvesToEven) {
    struct Case {
        float x;
        int markX;
    } cases[] = {{31.4f, 0}, {31.5f, 32}, {32.5f, 32}, {63.5f, 64}, {30.5f, 0}};
    for (const Case& c : cases) {
        editor->GetCoords(c.x, 0.0f);
        EXPECT_EQ(editor->MarkX(), c.markX) << c.x;
    }
}

TEST_F(FrmnewTest, MarkerHidesOverTheWindowBackgroundOnly) {
    Show();
    MoveOnGrid(200, 100);
    // (200, 100) lies in cell (6, 3), whose corner is (192, 96).
    EXPECT_EQ(Marker()->pos(), QPoint(192, 96));

    MoveTo(
        Find<QGroupBox>("Frame1")->mapTo(editor.data(), QPoint(4, 150))); // frame, outside the grid
    // Over the frame but off the grid, the marker stays visible where it was; only the bare window
    // background below the frame hides it.
    EXPECT_TRUE(Marker()->isVisible());

    MoveTo({150, 186}); // the white area below the frame
    EXPECT_FALSE(Marker()->isVisible());

    MoveOnGrid(40, 10);
    EXPECT_TRUE(Marker()->isVisible());
    EXPECT_EQ(Marker()->pos(), QPoint(32, 0));
}

// DistinctColours(7) is loaded and saved again byte for byte, so the 13 entries that have no cell
// must pass through unchanged.
TEST_F(FrmnewTest, LoadingAndSavingKeepsTheThirteenHiddenEntries) {
    const QByteArray original = PalletBytes(DistinctColours(7));
    Load(folder.Write("source.pal", original));
    EXPECT_TRUE(services.messages.shown.empty());
    EXPECT_EQ(state.WorkingPallet.Colors, DistinctColours(7));
    // Cell (7, 3) is entry 7 + 9 × 3 = 34, and its square shows that entry's colour.
    EXPECT_EQ(GridPixel(224 + 5, 96 + 5), DistinctColours(7)[7 + 9 * 3]);

    Save("copy.pal");
    EXPECT_EQ(folder.Read("copy.pal"), original);
}

TEST_F(FrmnewTest, LoadDialogIsThePalletOpenDialog) {
    services.runner.CancelFile();
    QTest::mouseClick(Find<LinkLabel>("Label3"), Qt::LeftButton);
    const FileDialogRequest& request = services.runner.fileRequests.at(0);
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.owner, editor.data());
    EXPECT_EQ(request.title, "Open Pallet");
    EXPECT_TRUE(services.messages.shown.empty());
}

TEST_F(FrmnewTest, LoadRefusesAWrongExtensionBeforeReadingTheFile) {
    // A valid palette under another name is never opened.
    Load(folder.Write("warm.txt", PalletBytes(DistinctColours())));
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].text, "This is not a valid Pallet File Format.");
    EXPECT_EQ(services.messages.shown[0].icon, MessageIcon::Stop);
    EXPECT_EQ(services.messages.shown[0].owner, editor.data());
    EXPECT_EQ(state.WorkingPallet.At(0, 0), kWhite);
}

TEST_F(FrmnewTest, PalletThatCannotBeLoadedKeepsTheGrid) {
    struct Case {
        const char* what;
        QString path;
    } cases[] = {
        {"wrong signature", folder.Write("bad.pal", PalletBytes(DistinctColours(), "PAL"))},
        {"no such file", folder.Path("missing.pal")},
        {"no such folder", folder.Path("missing/x.pal")},
        {"a folder", folder.Path("dir.pal")},
    };
    // dir.pal must exist as a folder before the loop, so that loading it fails in the way a folder
    // does.
    QDir().mkpath(folder.Path("dir.pal"));
    for (const Case& c : cases) {
        services.messages.shown.clear();
        Load(c.path);
        ASSERT_EQ(services.messages.shown.size(), 1u) << c.what;
        // A bad signature, a missing file or folder, and a folder in place of a file all give the
        // same Exclamation message and leave the grid white.
        EXPECT_EQ(services.messages.shown[0].text, "This Pallet could not be loaded.") << c.what;
        EXPECT_EQ(services.messages.shown[0].icon, MessageIcon::Exclamation) << c.what;
        EXPECT_EQ(GridPixel(5, 5), kWhite) << c.what;
    }
}

TEST_F(FrmnewTest, WrongSignatureLeavesWhatWasReadInThePallet) {
    // The file is rejected for its signature, but the entries already read stay in the working
    // pallet while the grid is not redrawn.
    Load(folder.Write("bad.pal", PalletBytes(DistinctColours(), "pal")));
    EXPECT_EQ(state.WorkingPallet.Colors, DistinctColours());
    EXPECT_EQ(GridPixel(5, 5), kWhite);
}

TEST_F(FrmnewTest, UnwritableSaveSaysSoAndKeepsThePallet) {
    // One target path lies in a folder that does not exist, the other below an ordinary file, so
    // neither can be created.
    const test::RefusedTargets refused =
        test::MakeRefusedTargets(folder.StdPath(QString()), "keep.pal", {'x'});
    const QString cases[] = {QString::fromStdString(refused.inMissingFolder),
                             QString::fromStdString(refused.underAFile)};
    Show();
    PickCell(2, 1, kPicked);
    for (const QString& path : cases) {
        services.messages.shown.clear();
        services.runner.ConfirmFile(path);
        QTest::mouseClick(Find<LinkLabel>("Label1"), Qt::LeftButton);
        ASSERT_EQ(services.messages.shown.size(), 1u) << path.toStdString();
        const QString text = services.messages.shown[0].text;
        EXPECT_TRUE(text.startsWith("This Pallet could not be saved.")) << text.toStdString();
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        // A failed save does not zero the pallet, unlike a successful one.
        EXPECT_EQ(state.WorkingPallet.At(2, 1), kPicked);
        EXPECT_EQ(state.WorkingPallet.At(0, 0), kWhite);
    }
    // The kept palette can still be saved elsewhere.
    Save("kept.pal");
    // Cell (2, 1) is entry 2 + 9 = 11, at byte 3 + 4 × 11 = 47.
    EXPECT_EQ(EntryAt(folder.Read("kept.pal"), 3 + 4 * (2 + 9)), kPicked);
}

TEST_F(FrmnewTest, UnwritableSaveLeavesTheExistingFileIntact) {
    const QByteArray original = PalletBytes(DistinctColours());
    QDir().mkpath(folder.Path("locked"));
    folder.Write("locked/old.pal", original);
    {
        test::LockedFolder lock(folder.Path("locked"));
        // Some systems cannot refuse new files in a folder, for example when run with full rights,
        // so the test is skipped there.
        if (!lock.Locked()) {
            GTEST_SKIP() << "cannot make a folder refuse new files here";
        }
        Save("locked/old.pal");
    }
    // The failed save must leave the old file's bytes as they were.
    EXPECT_EQ(folder.Read("locked/old.pal"), original);
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_TRUE(services.messages.shown[0].text.contains(folder.Path("locked/old.pal")));
    EXPECT_EQ(state.WorkingPallet.At(0, 0), kWhite);
}

TEST_F(FrmnewTest, ResetPalletAsksThenZeroesTheEntriesAndClearsTheGrid) {
    Show();
    PickCell(0, 0, kPicked);
    state.WorkingPallet.Signature = {'P', 'a', 'l'};

    // After No, the pallet keeps its picked colour; after Yes, all 45 entries become 0 while the
    // signature is left alone.
    services.messages.answers = {MessageAnswer::No};
    QTest::mouseClick(Find<LinkLabel>("Label4"), Qt::LeftButton);
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].text,
              "This will clear your current customized Pallet. Are you sure you want to do this?");
    EXPECT_EQ(services.messages.shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(services.messages.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(state.WorkingPallet.At(0, 0), kPicked);

    services.messages.answers = {MessageAnswer::Yes};
    QTest::mouseClick(Find<LinkLabel>("Label4"), Qt::LeftButton);
    for (std::int32_t entry : state.WorkingPallet.Colors) {
        EXPECT_EQ(entry, 0);
    }
    EXPECT_EQ(state.WorkingPallet.Signature, (std::array<char, 3>{'P', 'a', 'l'}));
    // Although the entries are now 0, the grid is cleared to its white background rather than
    // painted black.
    EXPECT_EQ(GridPixel(5, 5), kWhite);
}

TEST_F(FrmnewTest, ClosingDestroysTheWindowAndLeavesTheDialogWithoutOwner) {
    Show();
    editor->close();
    // Closing schedules the deletion, and delivering the posted DeferredDelete events runs it now,
    // so the QPointer becomes null and the dialog loses its owner.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(services.dialog.DlgHwnd(), nullptr);
}

} // namespace
} // namespace korvell
