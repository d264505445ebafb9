// Keyboard and assistive-technology access to every window: the focus chain, Enter and Space on
// the links, the arrow keys on the palette grids, Esc on the secondary windows, and the names
// the accessibility tree gives.

#include "form1_fixture.h"
#include "palette_test_support.h"

#include "find_control.h"
#include "ui/accessibility/accessible_controls.h"
#include "ui/colorpedia/colorpedia.h"
#include "ui/colorpedia/colorpedia_windows.h"
#include "ui/colorpedia/shade_chart_data.h"
#include "ui/colorpedia/shade_window.h"
#include "ui/palette_editor/frmnew.h"
#include "ui/palette_grid.h"
#include "ui/widgets/chameleon_button.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/picture_surface.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <set>
#include <sstream>

namespace korvell::test {
namespace {

// Destroys widgets already scheduled with deleteLater, then runs the events that their destruction
// posts. After this, a QPointer to a closed window reads null and nothing left over reaches the
// next check.
void ProcessDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The links and buttons of a window that a user can see, in creation order.
std::vector<QWidget*> Commands(QWidget* window) {
    // findChildren returns every descendant. The window() test drops widgets that belong to
    // another top-level window parented to this one.
    std::vector<QWidget*> commands;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        const bool command = qobject_cast<LinkLabel*>(widget) != nullptr ||
                             qobject_cast<QPushButton*>(widget) != nullptr;
        if (command && widget->window() == window && !IsScratch(widget)) {
            commands.push_back(widget);
        }
    }
    return commands;
}

// Presses Tab from the first control until the focus comes back to it, and lists the controls
// the focus visited.
std::vector<QWidget*> WalkFocusChain(QWidget* window) {
    std::vector<QWidget*> visited;
    // Focusing the window itself and pressing Tab puts the focus on the first control of the
    // chain. If nothing takes it, the list stays empty.
    window->setFocus();
    QTest::keyClick(window, Qt::Key_Tab);
    QWidget* first = QApplication::focusWidget();
    if (first == nullptr) {
        return visited;
    }
    QWidget* current = first;
    // The walk ends when the focus comes back to the first control, stops moving, is lost, or has
    // made 200 steps. The last case keeps a cycle that never passes the first control from running
    // forever.
    do {
        visited.push_back(current);
        QTest::keyClick(current, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        if (next == current) {
            break; // the focus is stuck
        }
        current = next;
    } while (current != nullptr && current != first && visited.size() < 200);
    return visited;
}

std::vector<std::string> Names(const std::vector<QWidget*>& widgets) {
    std::vector<std::string> names;
    for (QWidget* widget : widgets) {
        names.push_back(widget->objectName().toStdString());
    }
    return names;
}

// The commands among the visited controls, in visiting order.
std::vector<std::string> CommandsVisited(QWidget* window, const std::vector<QWidget*>& visited) {
    // Keeps the order in which Tab visited the controls, but only for those that Commands lists.
    const std::vector<QWidget*> commands = Commands(window);
    std::vector<QWidget*> kept;
    for (QWidget* widget : visited) {
        if (std::find(commands.begin(), commands.end(), widget) != commands.end()) {
            kept.push_back(widget);
        }
    }
    return Names(kept);
}

// ---------------------------------------------------------------------------------------------
// The focus chain of every window.

class AccessibilityTest : public Form1Test {
protected:
    // The window is destroyed first and the deferred deletions are flushed after it, so the
    // windows it scheduled for deletion are gone before the next test.
    void TearDown() override {
        form.reset();
        ProcessDeletes();
    }
};

// Tab may land anywhere in the round, so the list is rotated to begin at Label30. The comparison
// then does not depend on where the walk started.
TEST_F(AccessibilityTest, TabReachesEveryCommandOfTheMainWindowOnceInReadingOrder) {
    Open();
    ASSERT_TRUE(ShowAndActivate(form.get()));
    std::vector<QWidget*> visited = WalkFocusChain(form.get());
    // Tab goes round: read the round from the banner's "Need Help ?".
    const auto help = std::find(visited.begin(), visited.end(), Find("Label30"));
    ASSERT_NE(help, visited.end());
    std::rotate(visited.begin(), help, visited.end());

    const std::vector<std::string> expected = {
        "Label30", "Label11", "Label8", "Label12", "cmdScreen", "chameleonButton2", "Label2",
        "Label3",  "Label9",  "Label1", "Label6",  "Label4",    "Label5",           "Label7"};
    EXPECT_EQ(CommandsVisited(form.get(), visited), expected);
    // The size check catches a command that Tab never reaches, which the order comparison alone
    // would miss.
    EXPECT_EQ(Commands(form.get()).size(), expected.size()) << "a command outside the chain";

    // The grid, the bars and the entry fields are on the way; no scratch control is.
    const std::vector<std::string> names = Names(visited);
    // A count of exactly one means the control is in the chain and is visited only once in the
    // round.
    for (const char* name : {"PicPallet", "hsbred", "hsbgreen", "hsbblue", "txtrgb(0)", "txt_K",
                             "lstOp", "txtShCol"}) {
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    }
    for (QWidget* widget : visited) {
        EXPECT_FALSE(IsScratch(widget)) << widget->objectName().toStdString();
        // The centre of each visited control, mapped into the form, must lie inside the form's
        // rectangle. Tab must never move into a part of the window the user cannot see.
        EXPECT_TRUE(form->rect().contains(widget->mapTo(form.get(), widget->rect().center())))
            << widget->objectName().toStdString() << " lies outside the client area";
    }
}

TEST_F(AccessibilityTest, TabReachesEveryCommandOfThePaletteEditorAndColorpedia) {
    // Each window is deleted before the next one opens, so the second walk cannot stray into the
    // first window.
    frmnew* editor = new frmnew(state, services.ForEditor());
    ASSERT_TRUE(ShowAndActivate(editor));
    const std::vector<QWidget*> editorChain = WalkFocusChain(editor);
    EXPECT_EQ(Names(editorChain),
              (std::vector<std::string>{"PicPallet", "Label3", "Label1", "Label4"}));
    delete editor;

    Colorpedia* colorpedia = new Colorpedia(systemColours, {});
    ASSERT_TRUE(ShowAndActivate(colorpedia));
    const std::vector<QWidget*> chain = WalkFocusChain(colorpedia);
    // Row by row as the links are laid out.
    EXPECT_EQ(Names(chain), (std::vector<std::string>{"Label8", "Label9", "Label11", "Label13",
                                                      "Label1", "Label10", "Label7", "Label14",
                                                      "Label15", "Label12", "Label6"}));
    EXPECT_EQ(CommandsVisited(colorpedia, chain).size(), Commands(colorpedia).size());
    delete colorpedia;
}

TEST_F(AccessibilityTest, AClickLeavesTheFocusWhereItWas) {
    Open();
    ASSERT_TRUE(ShowAndActivate(form.get()));
    // The focus is placed on an entry field, then a link and the grid are clicked. The focus must
    // not move, so a click leaves the user's typing place where it was.
    Field("txt_C")->setFocus();
    QTest::mouseClick(Find<LinkLabel>("Label4"), Qt::LeftButton);
    SendMouse(Surface("PicPallet"), QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton,
              Qt::LeftButton);
    SendMouse(Surface("PicPallet"), QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton,
              Qt::NoButton);
    EXPECT_EQ(QApplication::focusWidget(), Field("txt_C"));
}

// ---------------------------------------------------------------------------------------------
// Enter and Space on every link run what a click runs.

// Everything a command can visibly do, written down after it ran.
struct Outcome {
    // The trace is empty when the command showed no effect (see RunMainWindowLink).
    std::string trace;
    bool Empty() const { return trace.empty(); }
};

enum class Input { Click, Enter, Space };

void Trigger(QWidget* control, Input input) {
    switch (input) {
    case Input::Click:
        QTest::mouseClick(control, Qt::LeftButton);
        break;
    // The key goes to whatever widget actually holds the focus after setFocus, as it would on the
    // desktop, rather than straight to the control.
    case Input::Enter:
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
    case Input::Space:
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        break;
    }
    // Runs the work the command queued, so the outcome is read after the command has finished.
    QCoreApplication::processEvents();
}

std::string VisibleWindows(const QWidget* except) {
    // A set sorts the titles, so the order in which windows appeared does not change the text. The
    // window passed as `except` is left out.
    std::set<std::string> titles;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != except && window->isVisible()) {
            titles.insert(window->windowTitle().toStdString());
        }
    }
    std::string joined;
    for (const std::string& title : titles) {
        joined += title + ";";
    }
    return joined;
}

// Writes out in fixed order everything the doubles recorded: the title and filters of each file
// dialog, the count of colour dialogs, the message texts, the clipboard calls and the count of
// desktop opens.
std::string Requests(const TestServices& services) {
    std::ostringstream out;
    for (const FileDialogRequest& request : services.runner.fileRequests) {
        out << "file:" << request.title.toStdString() << "|"
            << request.nameFilters.join(QLatin1Char('|')).toStdString() << ";";
    }
    out << "colours:" << services.runner.colourRequests.size() << ";";
    for (const QString& text : services.messages.Texts()) {
        out << "message:" << text.toStdString() << ";";
    }
    for (const std::string& call : services.clipboard.calls) {
        out << "clipboard:" << call << ";";
    }
    out << "shell:" << services.desktopShell.opened.size() << ";";
    return out.str();
}

// One main window per run: the link's command on a window just opened on black.
Outcome RunMainWindowLink(const QString& link, Input input) {
    // Each run has its own state and services, so the click, Enter and Space runs all start from
    // the same window.
    AppState state;
    TestServices services;
    Outcome outcome;
    {
        Form1 form(state, services.ForForm1());
        form.OpenOnBlack();
        if (!ShowAndActivate(&form)) {
            return {"window not active"};
        }
        const std::string before = Requests(services) + VisibleWindows(&form);
        auto* control = form.findChild<LinkLabel*>(link);
        if (control == nullptr) {
            return {"no such link"};
        }
        Trigger(control, input);
        std::ostringstream out;
        out << Requests(services) << VisibleWindows(&form)
            << "bars:" << Control<QScrollBar>(form, "hsbred")->value() << ","
            << Control<QScrollBar>(form, "hsbgreen")->value() << ","
            << Control<QScrollBar>(form, "hsbblue")->value()
            << ";web-safe:" << Control<LinkLabel>(form, "Label12")->text().toStdString();
        const std::string after = out.str();
        // Unchanged, the command did nothing visible: say so rather than compare two blanks.
        const std::string untouched = [&] {
            std::ostringstream blank;
            blank << before << "bars:0,0,0;web-safe:Switch WebSafe Colors To ON";
            return blank.str();
        }();
        outcome.trace = after == untouched ? std::string() : after;
    }
    ProcessDeletes();
    return outcome;
}

TEST(LinkKeysTest, EnterAndSpaceOnEveryMainWindowLinkRunItsClick) {
    for (const char* link : {"Label30", "Label11", "Label8", "Label12", "Label2", "Label3",
                             "Label9", "Label1", "Label6", "Label4", "Label5", "Label7"}) {
        SCOPED_TRACE(link);
        // The click runs first and sets the reference. If it shows no effect, the Enter trace is
        // printed to help find why.
        const Outcome clicked = RunMainWindowLink(QLatin1String(link), Input::Click);
        ASSERT_FALSE(clicked.Empty()) << "the click shows no effect to compare with: "
                                      << RunMainWindowLink(QLatin1String(link), Input::Enter).trace;
        EXPECT_EQ(RunMainWindowLink(QLatin1String(link), Input::Enter).trace, clicked.trace);
        EXPECT_EQ(RunMainWindowLink(QLatin1String(link), Input::Space).trace, clicked.trace);
    }
}

Outcome RunEditorLink(const QString& link, Input input) {
    AppState state;
    TestServices services;
    // Some editor links ask for confirmation. With the answer Yes, the command runs instead of
    // stopping at the question.
    services.messages.defaultAnswer = MessageAnswer::Yes; // reset answers Yes
    QPointer<frmnew> editor = new frmnew(state, services.ForEditor());
    if (!ShowAndActivate(editor)) {
        return {"window not active"};
    }
    Trigger(editor->findChild<LinkLabel*>(link), input);
    std::ostringstream out;
    // The first palette entry is added to the trace, so a link that changes the working palette
    // without opening anything still leaves a mark.
    out << Requests(services) << "first entry:" << state.WorkingPallet.At(0, 0);
    delete editor.data();
    ProcessDeletes();
    return {out.str()};
}

Outcome RunColorpediaLink(const QString& link, Input input) {
    FixedSystemColours colours;
    std::string opened;
    // The callback appends the name of each window the Colorpedia asks to open. The trace is
    // therefore that list of names, written one after another.
    QPointer<Colorpedia> colorpedia =
        new Colorpedia(colours, [&opened](std::string_view window) { opened += window; });
    if (!ShowAndActivate(colorpedia)) {
        return {"window not active"};
    }
    Trigger(colorpedia->findChild<LinkLabel*>(link), input);
    delete colorpedia.data();
    ProcessDeletes();
    return {opened};
}

TEST(LinkKeysTest, EnterAndSpaceOnEveryEditorAndColorpediaLinkRunItsClick) {
    for (const char* link : {"Label3", "Label1", "Label4"}) {
        SCOPED_TRACE(std::string("frmnew ") + link);
        const Outcome clicked = RunEditorLink(QLatin1String(link), Input::Click);
        ASSERT_FALSE(clicked.Empty());
        EXPECT_EQ(RunEditorLink(QLatin1String(link), Input::Enter).trace, clicked.trace);
        EXPECT_EQ(RunEditorLink(QLatin1String(link), Input::Space).trace, clicked.trace);
    }
    for (const ShadeFamily& family : ShadeFamilies()) {
        // The family's link name is converted from a string view without a terminator, so its
        // length is passed explicitly.
        const QString link = QString::fromUtf8(family.linkName.data(),
                                               static_cast<qsizetype>(family.linkName.size()));
        SCOPED_TRACE("Colorpedia " + link.toStdString());
        const Outcome clicked = RunColorpediaLink(link, Input::Click);
        // A click must ask for exactly the family's own window and no other.
        ASSERT_EQ(clicked.trace, std::string(family.window));
        EXPECT_EQ(RunColorpediaLink(link, Input::Enter).trace, clicked.trace);
        EXPECT_EQ(RunColorpediaLink(link, Input::Space).trace, clicked.trace);
    }
}

TEST(LinkKeysTest, OtherKeysAndRepeatsDoNotRunTheCommand) {
    LinkLabel link(QStringLiteral("Copy"));
    int clicks = 0;
    QObject::connect(&link, &LinkLabel::Click, [&clicks] { ++clicks; });
    // None of these may click: a letter, Return with Ctrl held, Tab, or an auto-repeated Space
    // (the event built with autorepeat set). Enter on the keypad, sent with its keypad modifier,
    // must click once.
    QTest::keyClick(&link, Qt::Key_A);
    QTest::keyClick(&link, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(&link, Qt::Key_Tab);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(&link, &repeat);
    EXPECT_EQ(clicks, 0);
    QTest::keyClick(&link, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks, 1);
}

TEST_F(AccessibilityTest, EnterOnTheLoadPictureButtonRunsItsClickAndTheCaptureButtonStaysIdle) {
    Open();
    ASSERT_TRUE(ShowAndActivate(form.get()));
    // Return and Space must each open one file dialog. The counter is read before each key, so
    // every key is checked on its own.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        const std::size_t before = services.runner.fileRequests.size();
        Control<ChameleonButton>(*form, "chameleonButton2")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Control<ChameleonButton>(*form, "chameleonButton2"), key);
        EXPECT_EQ(services.runner.fileRequests.size(), before + 1) << key;
    }
    // The capture is a press, hold and drag of the pointer: no key starts it.
    Control<ChameleonButton>(*form, "cmdScreen")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Control<ChameleonButton>(*form, "cmdScreen"), Qt::Key_Return);
    QTest::keyClick(Control<ChameleonButton>(*form, "cmdScreen"), Qt::Key_Space);
    // The capture would start the grab timer and hide the window. Both checks show that neither
    // key began it.
    EXPECT_FALSE(form->TmrGrab()->isActive());
    EXPECT_TRUE(form->isVisible());
}

// ---------------------------------------------------------------------------------------------
// The palette grids from the keyboard.

// Moves the grid's cell cursor from the top-left cell to a cell with the arrow keys.
void ArrowTo(QWidget* grid, int column, int row) {
    grid->setFocus(Qt::TabFocusReason);
    // Ten Left and Up presses bring the cursor to the top-left cell from any cell of a grid no
    // wider or taller than ten. Right and Down presses then count out the column and the row.
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(grid, Qt::Key_Left);
        QTest::keyClick(grid, Qt::Key_Up);
    }
    for (int c = 0; c < column; ++c) {
        QTest::keyClick(grid, Qt::Key_Right);
    }
    for (int r = 0; r < row; ++r) {
        QTest::keyClick(grid, Qt::Key_Down);
    }
}

struct GridCell {
    int column, row;
};
// The four corner cells of the eight-by-four grid, plus two inner cells.
constexpr GridCell kCells[] = {{0, 0}, {7, 0}, {0, 3}, {7, 3}, {3, 2}, {5, 1}};

TEST_F(AccessibilityTest, ArrowsAndEnterOnTheMainGridPickWhatAPressAtTheCellCentrePicks) {
    PalletFolder folder;
    ASSERT_EQ(
        form->OpenPallet(folder.Write("p.pal", PalletBytes(DistinctColours(3))).toStdString()), 1);
    Open();
    ASSERT_TRUE(ShowAndActivate(form.get()));
    PictureSurface* grid = Surface("PicPallet");
    for (const GridCell cell : kCells) {
        SCOPED_TRACE(testing::Message() << "cell " << cell.column << "," << cell.row);
        // The bars are set to values that no pick in this test yields, so each pick shows as a
        // change.
        SetBars(1, 2, 3);
        // Cells are 32 pixels square. Cell (3,2), for example, has its centre at (3·32+16,
        // 2·32+16) = (112, 80).
        const QPoint centre(32 * cell.column + 16, 32 * cell.row + 16);
        Mouse(grid, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        Mouse(grid, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
        const RGB pressed = Bars();
        const std::map<std::string, std::string> pressedViews = Views();
        // Only the low 24 bits of the entry are compared, as those carry the colour the bars show.
        ASSERT_EQ(pressed, Split(state.WorkingPallet.At(cell.column, cell.row) & 0xFFFFFF));

        SetBars(1, 2, 3);
        ArrowTo(grid, cell.column, cell.row);
        const QWidget* marker = grid->findChild<QWidget*>("PalletCellMarker");
        ASSERT_NE(marker, nullptr);
        EXPECT_TRUE(marker->isVisible());
        EXPECT_EQ(marker->geometry(), QRect(32 * cell.column, 32 * cell.row, 32, 32));
        // Moving the cursor with the arrows must only move the marker. Only Return picks the cell.
        EXPECT_EQ(Bars(), RGB(1, 2, 3)) << "a move alone picks nothing";
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(Bars(), pressed);
        EXPECT_EQ(Views(), pressedViews);
    }
    // The marker shows only while the grid has the keyboard.
    Field("txtrgb(0)")->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(grid->findChild<QWidget*>("PalletCellMarker")->isVisible());
}

TEST_F(AccessibilityTest, TheGridCursorStaysOnTheVisibleCells) {
    PictureSurface* grid = Surface("PicPallet");
    auto* keys = grid->findChild<PalletGridKeys*>();
    ASSERT_NE(keys, nullptr);
    ASSERT_TRUE(ShowAndActivate(form.get()));
    // The walk asks for far more cells than the grid has. The cursor stops at column 7 and row 3,
    // the last visible cell.
    ArrowTo(grid, 20, 20);
    EXPECT_EQ(keys->Column(), 7);
    EXPECT_EQ(keys->Row(), 3);
    // Home and End move along the row only, so the row stays at 3.
    QTest::keyClick(grid, Qt::Key_Home);
    EXPECT_EQ(keys->Column(), 0);
    QTest::keyClick(grid, Qt::Key_End);
    EXPECT_EQ(keys->Column(), 7);
    EXPECT_EQ(keys->Row(), 3);
}

// The editor's grid after a pick, and its palette record.
struct EditorPick {
    QImage grid;
    PalletRecord pallet;
    int colourDialogs = 0;
    QPoint marker;
};

EditorPick PickInEditor(GridCell cell, bool withKeys) {
    AppState state;
    TestServices services;
    // Exactly one colour dialog is scripted. A second dialog would go unanswered and be cancelled,
    // which the count of colour requests reveals.
    services.runner.ConfirmColour(0x00123456);
    QPointer<frmnew> editor = new frmnew(state, services.ForEditor());
    EditorPick pick;
    if (!ShowAndActivate(editor)) {
        return pick;
    }
    PictureSurface* grid = Control<PictureSurface>(*editor, "PicPallet");
    const QPoint centre(32 * cell.column + 16, 32 * cell.row + 16);
    if (withKeys) {
        ArrowTo(grid, cell.column, cell.row);
        QTest::keyClick(grid, Qt::Key_Return);
    } else {
        // The press goes through the window handle, so the widget under the pointer receives it,
        // as on the desktop.
        const QPoint at = grid->mapTo(editor.data(), centre);
        QTest::mouseMove(editor->windowHandle(), at);
        QTest::mousePress(editor->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(editor->windowHandle(), Qt::LeftButton, {}, at);
    }
    // The editor is read only while it still exists. The QPointer reads null if the pick closed
    // and destroyed it.
    if (!editor.isNull()) {
        pick.grid = grid->Image();
        pick.marker = Control<QWidget>(*editor, "ShpMove")->pos();
        // A press and its release, or Return, must not leave the editor thinking the mouse button
        // is still held.
        EXPECT_FALSE(editor->MouseHeld());
    }
    pick.pallet = state.WorkingPallet;
    pick.colourDialogs = static_cast<int>(services.runner.colourRequests.size());
    delete editor.data();
    ProcessDeletes();
    return pick;
}

TEST(EditorGridKeysTest, ArrowsAndEnterPickTheCellAPressAtItsCentrePicks) {
    for (const GridCell cell : kCells) {
        SCOPED_TRACE(testing::Message() << "cell " << cell.column << "," << cell.row);
        const EditorPick pressed = PickInEditor(cell, false);
        const EditorPick keyed = PickInEditor(cell, true);
        ASSERT_EQ(pressed.colourDialogs, 1);
        EXPECT_EQ(keyed.colourDialogs, 1);
        // Checks that the key path wrote the scripted colour into the picked cell. Every other
        // entry, the grid image and the marker must then match the mouse path.
        EXPECT_EQ(keyed.pallet.At(cell.column, cell.row), 0x00123456);
        EXPECT_EQ(keyed.pallet.Colors, pressed.pallet.Colors);
        EXPECT_EQ(keyed.grid, pressed.grid);
        EXPECT_EQ(keyed.marker, QPoint(32 * cell.column, 32 * cell.row));
        EXPECT_EQ(keyed.marker, pressed.marker);
    }
}

// ---------------------------------------------------------------------------------------------
// Esc on the secondary windows.

TEST(EscapeTest, EscClosesEverySecondaryWindowAsItsCloseBoxWould) {
    AppState state;
    TestServices services;
    FixedSystemColours colours;
    ColorpediaWindows windows(colours);
    const std::vector<std::pair<std::string, std::function<QWidget*()>>> cases = {
        {"frmnew", [&] { return new frmnew(state, services.ForEditor()); }},
        {"Colorpedia", [&] { return windows.ShowColorpedia(); }},
        {"red", [&] { return windows.ShowShade("red"); }},
        {"White", [&] { return windows.ShowShade("White"); }},
    };
    for (const auto& [name, open] : cases) {
        SCOPED_TRACE(name);
        QPointer<QWidget> window = open();
        ASSERT_TRUE(ShowAndActivate(window));
        // Esc is sent where the keyboard actually is: to the focused control, or to the window
        // when nothing inside it has the focus.
        QWidget* target =
            QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window.data();
        QTest::keyClick(target, Qt::Key_Escape);
        ProcessDeletes();
        // The window must be destroyed after deferred deletion, not just hidden, as a click on the
        // close box would do.
        EXPECT_TRUE(window.isNull()) << "closing destroys the window";
    }
    // Once its windows are destroyed, ColorpediaWindows must no longer hand back a Colorpedia or a
    // shade window.
    EXPECT_EQ(windows.OpenColorpedia(), nullptr);
    EXPECT_EQ(windows.OpenShade("red"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Names for assistive technology.

// Every interface below `root`, depth first.
void Collect(QAccessibleInterface* root, std::vector<QAccessibleInterface*>& found) {
    // Children for which no interface exists are skipped. The others are listed parent first, then
    // their own children.
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface* child = root->child(i)) {
            found.push_back(child);
            Collect(child, found);
        }
    }
}

std::vector<QAccessibleInterface*> Tree(QWidget* window) {
    std::vector<QAccessibleInterface*> found;
    Collect(QAccessible::queryAccessibleInterface(window), found);
    return found;
}

// Decides whether a node would be read aloud or reached. Invisible nodes, borders and separators
// are left out. Groupings and client areas count only when they carry a name or take the focus.
// Every other role counts.
bool ReadOrReached(QAccessibleInterface* iface) {
    const QAccessible::State state = iface->state();
    if (state.invisible) {
        return false;
    }
    switch (iface->role()) {
    case QAccessible::Border: // lines drawn as frames
    case QAccessible::Separator:
        return false;
    case QAccessible::Grouping: // frames: named by their caption, checked with the rest
    case QAccessible::Client:
        return !iface->text(QAccessible::Name).isNull() || state.focusable;
    default:
        return true;
    }
}

TEST_F(AccessibilityTest, EveryControlAUserMeetsHasAName) {
    Open();
    ASSERT_TRUE(ShowAndActivate(form.get()));
    auto editor = std::make_unique<frmnew>(state, services.ForEditor());
    editor->show();
    auto colorpedia = std::make_unique<Colorpedia>(systemColours, nullptr);
    colorpedia->show();
    std::vector<QWidget*> windows = {form.get(), editor.get(), colorpedia.get()};
    std::vector<std::unique_ptr<ShadeWindow>> shades;
    // One shade window is made per family, so every chart window is checked along with the three
    // main windows.
    for (const ShadeFamily& family : ShadeFamilies()) {
        shades.push_back(std::make_unique<ShadeWindow>(family, systemColours));
        shades.back()->show();
        windows.push_back(shades.back().get());
    }
    for (QWidget* window : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        int checked = 0;
        for (QAccessibleInterface* iface : Tree(window)) {
            QObject* object = iface->object();
            const std::string name = object != nullptr ? object->objectName().toStdString() : "?";
            auto* widget = qobject_cast<QWidget*>(object);
            if (widget == nullptr) {
                // A part of a control (a list's row): read by its text.
                EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty()) << "a part without text";
                continue;
            }
            EXPECT_FALSE(IsScratch(widget)) << name << " is exposed";
            const auto* label = qobject_cast<const QLabel*>(widget);
            // A label that paints its picture itself (the shade charts) is named, not empty.
            const bool emptyDecoration = label != nullptr && label->text().isEmpty() &&
                                         label->pixmap().isNull() &&
                                         label->accessibleName().isEmpty() &&
                                         qobject_cast<const LinkLabel*>(widget) == nullptr;
            // Hidden widgets and empty decorations are skipped, since a user never meets them.
            if (!widget->isVisible() || emptyDecoration) {
                continue; // an empty decoration
            }
            if (iface->state().focusable || ReadOrReached(iface)) {
                ++checked;
                EXPECT_FALSE(iface->text(QAccessible::Name).trimmed().isEmpty())
                    << name << " (role " << iface->role() << ") has no name";
            }
        }
        // Each window must have at least one checked control. An empty or broken accessibility
        // tree therefore fails instead of passing with nothing checked.
        EXPECT_GT(checked, 0);
    }
}

TEST_F(AccessibilityTest, ControlsAreSpokenByTheirCaptionsAndRoles) {
    Open();
    struct Expected {
        const char* object;
        QAccessible::Role role;
        const char* name;
    };
    const Expected table[] = {
        {"Label30", QAccessible::Link, "Need Help ?"},
        {"Label7", QAccessible::Link, "Copy This Value To Clipboard"},
        {"Label2", QAccessible::Link, "Load Another Pallet"},
        {"hsbred", QAccessible::ScrollBar, "Red"},
        {"hsbgreen", QAccessible::ScrollBar, "Green"},
        {"hsbblue", QAccessible::ScrollBar, "Blue"},
        {"txtrgb(0)", QAccessible::EditableText, "Red value"},
        {"txtrgb(2)", QAccessible::EditableText, "Blue value"},
        {"txt_C", QAccessible::EditableText, "Cyan percent"},
        {"txt_K", QAccessible::EditableText, "Black percent"},
        {"Text1", QAccessible::EditableText, "Hue value"},
        {"txtShCol", QAccessible::EditableText, "Your Color Code Value"},
        {"PicPallet", QAccessible::Graphic, "Color Pallet"},
        {"PicView", QAccessible::Graphic, "Final Color"},
        {"cmdScreen", QAccessible::Button, "Choose From Your Screen (Hold Mouse & Drag Over Area)"},
    };
    for (const Expected& row : table) {
        QWidget* widget = Find(QLatin1String(row.object));
        ASSERT_NE(widget, nullptr);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(iface, nullptr) << row.object;
        EXPECT_EQ(iface->role(), row.role) << row.object;
        EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), row.name) << row.object;
    }

    // Values and colours are spoken as they change.
    SetBars(12, 34, 86);
    QAccessibleInterface* red = QAccessible::queryAccessibleInterface(Bar("hsbred"));
    ASSERT_NE(red->valueInterface(), nullptr);
    EXPECT_EQ(red->valueInterface()->currentValue().toInt(), 12);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Surface("PicView"))
                  ->text(QAccessible::Description)
                  .toStdString(),
              "red 12, green 34, blue 86 (#0C2256)");
}

TEST_F(AccessibilityTest, TheGridSpeaksTheMarkedCellAndTheLinkPressActionRunsTheCommand) {
    PalletFolder folder;
    ASSERT_EQ(
        form->OpenPallet(folder.Write("p.pal", PalletBytes(DistinctColours(5))).toStdString()), 1);
    Open();
    ASSERT_TRUE(ShowAndActivate(form.get()));
    // The spoken position counts from one. Column index 2 and row index 1 are read as "Column 3,
    // row 2".
    ArrowTo(Surface("PicPallet"), 2, 1);
    const PackedColor shown = state.WorkingPallet.At(2, 1) & 0xFFFFFF;
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(Surface("PicPallet"))->text(QAccessible::Description),
        QStringLiteral("Column 3, row 2: ") + SpokenColour(shown));

    QAccessibleInterface* copy = QAccessible::queryAccessibleInterface(Find("Label7"));
    ASSERT_NE(copy->actionInterface(), nullptr);
    ASSERT_TRUE(
        copy->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The clipboard record is emptied first, so only what the press action does is compared. It
    // must be a clear, followed by the text of the code field.
    clipboard.calls.clear();
    copy->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(clipboard.calls, (std::vector<std::string>{"clear", "text:" + Text("txtShCol")}));
}

TEST_F(AccessibilityTest, ScratchControlsTakeNoFocusAndAreNotExposed) {
    const std::vector<QAccessibleInterface*> tree = Tree(form.get());
    for (const char* name : {"txtHex(0)", "txtHex(1)", "txtHex(2)", "txtHex(3)", "txtHex(4)",
                             "Text4", "p2", "PicCol"}) {
        QWidget* scratch = Find(QLatin1String(name));
        ASSERT_NE(scratch, nullptr);
        EXPECT_EQ(scratch->focusPolicy(), Qt::NoFocus) << name;
        // The control must appear nowhere in the form's accessibility tree, at any depth.
        const bool listed = std::any_of(tree.begin(), tree.end(), [scratch](auto* iface) {
            return iface->object() == scratch;
        });
        EXPECT_FALSE(listed) << name;
    }
}

} // namespace
} // namespace korvell::test
