// The main window's remaining commands: invert, the colour table, Colorpedia and help.

#include "form1_fixture.h"
#include "modal_dialog_driver.h"

#include "find_control.h"
#include "platform/qt/qt_dialog_runner.h"
#include "shell/window_icons.h"
#include "ui/colorpedia/colorpedia.h"
#include "ui/colorpedia/shade_chart_data.h"
#include "ui/colorpedia/shade_window.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/picture_surface.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include <stdexcept>

namespace korvell::test {
namespace {

constexpr const char* kProgramFolder = "/opt/korvell-color-picker";
// kHelpPath is kProgramFolder followed by /Help.chm, the path every help command is expected to
// open.
constexpr const char* kHelpPath = "/opt/korvell-color-picker/Help.chm";

// Every top-level window of a type that still exists (closed windows are deleted later).
template <typename T> std::vector<T*> Windows() {
    // Deferred deletes are flushed first, so a window that was closed and is due for deletion no
    // longer shows in the list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<T*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<T*>(widget)) {
            found.push_back(window);
        }
    }
    return found;
}

// Counts the F1 presses that reach a widget.
class F1Counter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            ++presses;
        }
        // Returning false lets the F1 press go on to the control, so the help command does not
        // swallow it.
        return false;
    }
};

class CommandsTest : public Form1Test {
protected:
    void SetUp() override {
        // The program folder is placed in the services before the base SetUp runs.
        services.programFolder = kProgramFolder;
        Form1Test::SetUp();
        Open();
    }
    void TearDown() override {
        // The form is destroyed before the deferred deletes are flushed, so windows it closes are
        // gone before the next test.
        form.reset();
        Windows<QWidget>(); // let closed windows go
    }

    static void Click(QWidget* link) {
        const QPoint centre = link->rect().center();
        Mouse(link, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        Mouse(link, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    }
    void Click(const char* name) const { Click(Find<LinkLabel>(QLatin1String(name))); }

    PackedColor ViewColour() const { return Surface(QStringLiteral("PicView"))->BackColor(); }
    QImage Gradient() const { return Surface(QStringLiteral("PicGrad"))->Image(); }

    // What every view of a window shows when its bars are set to a colour directly.
    struct Shown {
        std::map<std::string, std::string> views;
        PackedColor view = 0;
        QImage gradient;
    };
    Shown Current() const { return Shown{Views(), ViewColour(), Gradient()}; }
    // A separate Form1 with its own services and state has its bars set directly. Its fields of
    // the same names are then read, so the result of a command can be compared with a plain bar
    // setting.
    Shown Reference(RGB colour) {
        TestServices other;
        AppState otherState;
        Form1 reference(otherState, other.ForForm1());
        reference.OpenOnBlack();
        Control<QScrollBar>(reference, "hsbred")->setValue(colour.red);
        Control<QScrollBar>(reference, "hsbgreen")->setValue(colour.green);
        Control<QScrollBar>(reference, "hsbblue")->setValue(colour.blue);
        std::map<std::string, std::string> views;
        // Only the field names that this form's Views reports are read from the reference.
        for (const auto& [name, text] : Views()) {
            views[name] =
                reference.findChild<QLineEdit*>(QString::fromStdString(name))->text().toStdString();
        }
        return Shown{views, Control<PictureSurface>(reference, "PicView")->BackColor(),
                     Control<PictureSurface>(reference, "PicGrad")->Image()};
    }
    void ExpectShows(const Shown& expected) const {
        EXPECT_EQ(Views(), expected.views);
        EXPECT_EQ(ViewColour(), expected.view);
        EXPECT_TRUE(Gradient() == expected.gradient) << "gradient strip";
    }
};

// --- invert ---

TEST_F(CommandsTest, InvertShowsTheInvertedColourInEveryViewAndTwiceGivesTheStartBack) {
    const RGB starts[] = {{0, 0, 0}, {10, 200, 3}, {128, 127, 255}};
    for (const RGB start : starts) {
        SCOPED_TRACE(testing::Message() << "from " << start);
        SetBars(start.red, start.green, start.blue);
        const Shown before = Current();
        // For example, (10, 200, 3) inverts to (245, 55, 252).
        const RGB inverted{255 - start.red, 255 - start.green, 255 - start.blue};

        Click("Label4");
        EXPECT_EQ(Bars(), inverted);
        ExpectShows(Reference(inverted));

        Click("Label4");
        EXPECT_EQ(Bars(), start);
        // A second invert brings back exactly the views captured before the first one.
        ExpectShows(before);
    }
}

TEST_F(CommandsTest, InvertingBlackGivesWhite) {
    Click("Label4");
    EXPECT_EQ(Bars(), (RGB{255, 255, 255}));
    // White packs to 0x00FFFFFF.
    EXPECT_EQ(ViewColour(), 0x00FFFFFF);
    EXPECT_EQ(Text("txtrgb(0)") + Text("txtrgb(1)") + Text("txtrgb(2)"), "255255255");
    EXPECT_EQ(Text("txt_K"), "0");
    EXPECT_EQ(Text("Text3"), "240"); // full luminance
    EXPECT_EQ(PixelOf(QStringLiteral("PicGrad"), 40, 1), (RGB{255, 255, 255}));
}

// The command refreshes once after splitting the inverted colour, then sets red, green and blue
// in that order (one refresh each), draws the gradient itself and refreshes once more.
TEST_F(CommandsTest, InvertRunsItsStepsInOrder) {
    SetBars(10, 200, 3);
    const int start = form->UpdateCount();
    std::vector<std::string> steps;
    const auto log = [&](const char* bar) {
        steps.push_back(std::string(bar) + " after " + std::to_string(form->UpdateCount() - start) +
                        " refreshes, picked " + std::to_string(state.Pick.PickedColor));
    };
    QObject::connect(Bar("hsbred"), &QScrollBar::valueChanged, [&] { log("red"); });
    QObject::connect(Bar("hsbgreen"), &QScrollBar::valueChanged, [&] { log("green"); });
    QObject::connect(Bar("hsbblue"), &QScrollBar::valueChanged, [&] { log("blue"); });
    // Drags hold the refresh's gradient; the command draws it all the same.
    form->SetHoldGradient(true);
    const QImage heldGradient = Gradient();

    Click("Label4");

    // The picked colour is the inverse of (10, 200, 3), and it is already set when the first bar
    // changes.
    const std::string picked = std::to_string(ComposeColor(245, 55, 252));
    EXPECT_EQ(steps, (std::vector<std::string>{"red after 2 refreshes, picked " + picked,
                                               "green after 3 refreshes, picked " + picked,
                                               "blue after 4 refreshes, picked " + picked}));
    // Five refreshes in all: two before red, one each for red, green and blue, then one more to
    // finish.
    EXPECT_EQ(form->UpdateCount() - start, 5);
    EXPECT_FALSE(Gradient() == heldGradient);
    EXPECT_TRUE(Gradient() == Reference({245, 55, 252}).gradient);
}

// --- colour table ---

TEST_F(CommandsTest, ColourTableCancelledChangesNothing) {
    SetBars(10, 200, 3);
    QWidget earlierOwner;
    // The dialog already carries an owner, a flag and a colour. The checks below show which of
    // these the command keeps and which it overwrites.
    services.dialog.SetDlgHwnd(&earlierOwner); // left by an earlier file dialog
    services.dialog.SetFlags(DialogFlagFileMustExist);
    services.dialog.SetColor(0x00123456);
    const Shown before = Current();
    const int refreshes = form->UpdateCount();

    services.runner.CancelColour();
    Click("Label6");

    ASSERT_EQ(services.runner.colourRequests.size(), 1u);
    const ColourDialogRequest& request = services.runner.colourRequests.front();
    EXPECT_TRUE(request.fullOpen);
    EXPECT_EQ(request.start, 0) << "the dialog does not start from the current colour";
    EXPECT_EQ(request.owner, &earlierOwner) << "the dialog is not prepared";
    // The earlier flag is replaced, not added to.
    EXPECT_EQ(services.dialog.flags(), DialogFlagFullOpen);
    EXPECT_EQ(Bars(), (RGB{10, 200, 3}));
    ExpectShows(before);
    EXPECT_EQ(form->UpdateCount(), refreshes);
    // Cancelling leaves the colour that the dialog held before.
    EXPECT_EQ(services.dialog.Color(), 0x00123456);
}

TEST_F(CommandsTest, ColourTableConfirmedMakesTheColourCurrentWithItsGradient) {
    struct Case {
        PackedColor chosen;
        RGB expected;
    } cases[] = {{0x00FFFFFF, {255, 255, 255}}, {0x00030C80, {128, 12, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chosen " << c.expected);
        SetBars(50, 60, 70);
        services.runner.ConfirmColour(c.chosen);
        Click("Label6");
        EXPECT_EQ(Bars(), c.expected);
        ExpectShows(Reference(c.expected));
        EXPECT_EQ(state.Pick.PickedColor, c.chosen);
    }
    // With no owner set beforehand, the request goes out with none.
    EXPECT_EQ(services.runner.colourRequests.front().owner, nullptr) << "no file dialog before";
}

TEST_F(CommandsTest, ColourTableThatFailsToOpenChangesNothing) {
    SetBars(10, 200, 3);
    const Shown before = Current();
    services.runner.OnColour(
        [](const ColourDialogRequest&) -> ColourDialogAnswer { throw std::runtime_error("no"); });
    Click("Label6");
    EXPECT_EQ(Bars(), (RGB{10, 200, 3}));
    ExpectShows(before);
}

TEST_F(CommandsTest, ColourTableThroughTheRealColourDialog) {
    QtDialogRunner runner;
    CDialog realDialog(runner);
    Form1Services real = services.ForForm1();
    // Only the dialog is real. The rest of the services stay fake.
    real.dialog = realDialog;
    form = std::make_unique<Form1>(state, real);
    Open();
    SetBars(10, 200, 3);
    const Shown before = Current();

    QColor startColour;
    auto ran = WhenModalShows<QColorDialog>([&](QColorDialog* dialog) {
        dialog->setCurrentColor(Qt::green);
        dialog->reject();
    });
    Click("Label6");
    ASSERT_TRUE(ran->Ran());
    EXPECT_EQ(Bars(), (RGB{10, 200, 3}));
    ExpectShows(before);

    ran = WhenModalShows<QColorDialog>([&](QColorDialog* dialog) {
        startColour = dialog->currentColor();
        dialog->setCurrentColor(Qt::white);
        dialog->accept();
    });
    Click("Label6");
    ASSERT_TRUE(ran->Ran());
    // The real dialog opens on black, not on the current (10, 200, 3).
    EXPECT_EQ(startColour, QColor(Qt::black));
    EXPECT_EQ(Bars(), (RGB{255, 255, 255}));
    ExpectShows(Reference({255, 255, 255}));
}

// --- Colorpedia ---

TEST_F(CommandsTest, ColorpediaOpensOnceHoweverOftenClicked) {
    Click("Label5");
    Click("Label5");
    const std::vector<Colorpedia*> open = Windows<Colorpedia>();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_TRUE(open.front()->isVisible());
    EXPECT_FALSE(open.front()->isModal());
    // The icon is checked only when the AAA icon group can be loaded.
    if (!IconGroup(QStringLiteral("AAA")).isNull()) {
        EXPECT_FALSE(open.front()->windowIcon().isNull()) << "icons set as it loads";
    }
    // Closed by the user, it opens afresh.
    open.front()->close();
    // The closed window has been deleted, so the next click has to build a new one.
    EXPECT_TRUE(Windows<Colorpedia>().empty());
    Click("Label5");
    EXPECT_EQ(Windows<Colorpedia>().size(), 1u);
}

class ColorpediaClosingTest : public CommandsTest {
protected:
    // The Colorpedia and all eleven shade windows, opened through their links.
    void OpenAllTwelve() {
        form->show();
        Click("Label5");
        ASSERT_EQ(Windows<Colorpedia>().size(), 1u);
        Colorpedia* colorpedia = Windows<Colorpedia>().front();
        for (const ShadeFamily& family : ShadeFamilies()) {
            // Each shade family names the link in the Colorpedia that opens its window, and there
            // are 11 of them.
            auto* link = colorpedia->findChild<LinkLabel*>(QString::fromUtf8(
                family.linkName.data(), static_cast<qsizetype>(family.linkName.size())));
            ASSERT_NE(link, nullptr);
            Click(link);
        }
        ASSERT_EQ(Windows<ShadeWindow>().size(), 11u);
        for (ShadeWindow* shade : Windows<ShadeWindow>()) {
            EXPECT_TRUE(shade->isVisible());
        }
    }
};

TEST_F(ColorpediaClosingTest, ClosingTheMainWindowClosesAllTwelve) {
    OpenAllTwelve();
    // Closing the main window takes the Colorpedia and every shade window with it.
    form->close();
    EXPECT_TRUE(Windows<Colorpedia>().empty());
    EXPECT_TRUE(Windows<ShadeWindow>().empty());
}

TEST_F(ColorpediaClosingTest, DestroyingTheMainWindowTakesAllTwelve) {
    OpenAllTwelve();
    // Destroying the form without closing it first has the same effect.
    form.reset();
    EXPECT_TRUE(Windows<Colorpedia>().empty());
    EXPECT_TRUE(Windows<ShadeWindow>().empty());
}

// --- help ---

TEST_F(CommandsTest, F1OpensTheHelpFromEveryControlAndStillReachesIt) {
    form->show();
    const char* controls[] = {"txtrgb(1)", "txt_C", "lstOp", "hsbgreen", "txtShCol", "p1"};
    for (const char* name : controls) {
        SCOPED_TRACE(name);
        QWidget* control = Find<QWidget>(QLatin1String(name));
        control->setFocus();
        // F1 is tested from each control with focus, covering fields, the list, a bar, the code
        // value and the container.
        ASSERT_EQ(form->focusWidget(), control);
        F1Counter counter;
        control->installEventFilter(&counter);
        services.desktopShell.opened.clear();

        QTest::keyClick(control, Qt::Key_F1);
        EXPECT_EQ(services.desktopShell.opened, std::vector<std::string>{kHelpPath});
        // The counter sees the press too, so the help opens without eating the key.
        EXPECT_EQ(counter.presses, 1);

        QTest::keyClick(control, Qt::Key_F2);
        QTest::keyClick(control, Qt::Key_A);
        EXPECT_EQ(services.desktopShell.opened.size(), 1u) << "other keys open nothing";
    }
}

TEST_F(CommandsTest, F1WithNoControlFocusedAndInOtherWindows) {
    form->setFocus();
    QTest::keyClick(form.get(), Qt::Key_F1);
    EXPECT_EQ(services.desktopShell.opened, std::vector<std::string>{kHelpPath});

    // Keys typed in another window of the program are not the main window's.
    QLineEdit other;
    other.show();
    other.setFocus();
    QTest::keyClick(&other, Qt::Key_F1);
    Click("Label5");
    QTest::keyClick(Windows<Colorpedia>().front(), Qt::Key_F1);
    // F1 in the plain line edit and in the Colorpedia added nothing to the single opening from the
    // main window.
    EXPECT_EQ(services.desktopShell.opened.size(), 1u);
}

TEST_F(CommandsTest, NeedHelpOpensTheHelpBesideTheProgram) {
    Click("Label30");
    EXPECT_EQ(services.desktopShell.opened, std::vector<std::string>{kHelpPath});
    // LaunchApp hands any path to the desktop shell and returns 0.
    EXPECT_EQ(form->LaunchApp("/elsewhere/Readme.txt"), 0);
    EXPECT_EQ(services.desktopShell.opened.back(), "/elsewhere/Readme.txt");
}

TEST_F(CommandsTest, AHelpDocumentThatCannotBeOpenedIsSilent) {
    const Shown before = Current();
    services.desktopShell.opens = false; // missing, or nothing to open it with
    EXPECT_EQ(form->LaunchApp(kHelpPath), 0);
    Click("Label30");
    services.desktopShell.throws = true;
    EXPECT_EQ(form->LaunchApp(kHelpPath), 0);
    form->setFocus();
    QTest::keyClick(form.get(), Qt::Key_F1);
    // All four attempts reach the shell, whether it failed or threw, and no message is shown for
    // any of them.
    EXPECT_EQ(services.desktopShell.opened.size(), 4u);
    EXPECT_TRUE(services.messages.shown.empty());
    ExpectShows(before);
}

} // namespace
} // namespace korvell::test
