// The caption buttons of each window, as a window manager reads them on the X server: the Motif
// hints the window publishes (the functions and the buttons it offers), and what a real window
// manager (openbox) then lets the user do with it, in its _NET_WM_ALLOWED_ACTIONS once it
// manages the window. openbox takes the maximise box and the resizing away from a window of one
// fixed size, but keeps minimising, and its button, on every window whatever its hints say: which
// windows have a minimise box shows in the hints, which a window manager that honours them follows.

#include "desktop_helpers.h"
#include "window_manager.h"

#include "platform/fonts.h"
#include "platform/qt/qt_system_colours.h"
#include "test_services.h"
#include "ui/app_state.h"
#include "ui/colorpedia/colorpedia.h"
#include "ui/colorpedia/colorpedia_windows.h"
#include "ui/colorpedia/shade_chart_data.h"
#include "ui/colorpedia/shade_window.h"
#include "ui/main_window/form1.h"
#include "ui/palette_editor/frmnew.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace korvell::test {
namespace {

class CaptionButtonsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallFontSubstitutions(); }

    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !Openbox::Installed()) {
            GTEST_FAIL() << "needs an X server and openbox (scripts/deps.sh)";
        }
        ASSERT_TRUE(x11.Connected());
        windowManager = std::make_unique<Openbox>();
        ASSERT_TRUE(windowManager->Ready(x11)) << "no window manager came";
    }

    // The Motif hints of the window: flags, functions, decorations, input mode, status.
    std::vector<std::uint32_t> MotifHints(QWidget* window) {
        return x11.Values(static_cast<xcb_window_t>(window->winId()), "_MOTIF_WM_HINTS")
            .value_or(std::vector<std::uint32_t>{});
    }

    // What the window manager lets the user do with the window, once it manages it.
    std::set<std::string> AllowedActions(QWidget* window) {
        const auto id = static_cast<xcb_window_t>(window->winId());
        std::set<std::string> actions;
        WaitFor(
            [&] {
                actions = x11.AtomNames(id, "_NET_WM_ALLOWED_ACTIONS");
                return !actions.empty();
            },
            10000);
        return actions;
    }

    X11Properties x11;
    std::unique_ptr<Openbox> windowManager;
};

// The main window and the palette editor offer a close box and neither a minimise nor a maximise
// box; Colorpedia and every shade window offer a minimise box too. None can be maximised or
// resized.
TEST_F(CaptionButtonsTest, EachKindOfWindowOffersItsOwnButtons) {
    TestServices services;
    AppState state;
    QtSystemColours colours;
    ColorpediaWindows colorpedia(colours, {});
    std::unique_ptr<Form1> main;

    struct Opening {
        std::string what;
        std::function<QWidget*()> open;
        bool minimises;
    };
    std::vector<Opening> openings{
        {"the main window",
         [&]() -> QWidget* {
             main = std::make_unique<Form1>(state, services.ForForm1());
             main->show();
             return main.get();
         },
         false},
        {"the palette editor",
         [&]() -> QWidget* {
             auto* editor = new frmnew(state, services.ForEditor());
             editor->show();
             return editor;
         },
         false},
        {"Colorpedia", [&]() -> QWidget* { return colorpedia.ShowColorpedia(); }, true},
    };
    for (const ShadeFamily& family : ShadeFamilies()) {
        openings.push_back({std::string(family.window),
                            [&]() -> QWidget* { return colorpedia.ShowShade(family.window); },
                            true});
    }

    // The Motif hints' flags, function and decoration bits.
    constexpr std::uint32_t kFunctionsGiven = 1, kDecorationsGiven = 2;
    constexpr std::uint32_t kAll = 1, kFunctionMinimise = 8, kFunctionMaximise = 16,
                            kFunctionClose = 32, kButtonMinimise = 32, kButtonMaximise = 64;

    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.what);
        QWidget* window = opening.open();
        ASSERT_NE(window, nullptr);
        const std::set<std::string> actions = AllowedActions(window);
        ASSERT_FALSE(actions.empty()) << "the window manager never managed the window";

        const std::vector<std::uint32_t> motif = MotifHints(window);
        ASSERT_GE(motif.size(), 3u) << "no Motif hints";
        ASSERT_EQ(motif[0] & (kFunctionsGiven | kDecorationsGiven),
                  kFunctionsGiven | kDecorationsGiven);
        const std::uint32_t functions = motif[1];
        const std::uint32_t buttons = motif[2];
        EXPECT_EQ(functions & kAll, 0u) << "every function offered";
        EXPECT_EQ(buttons & kAll, 0u) << "every button offered";
        EXPECT_EQ((functions & kFunctionMinimise) != 0, opening.minimises);
        EXPECT_EQ((buttons & kButtonMinimise) != 0, opening.minimises);
        EXPECT_EQ(functions & kFunctionMaximise, 0u);
        EXPECT_EQ(buttons & kButtonMaximise, 0u);
        EXPECT_NE(functions & kFunctionClose, 0u);

        EXPECT_EQ(actions.count("_NET_WM_ACTION_MAXIMIZE_HORZ"), 0u);
        EXPECT_EQ(actions.count("_NET_WM_ACTION_MAXIMIZE_VERT"), 0u);
        EXPECT_EQ(actions.count("_NET_WM_ACTION_RESIZE"), 0u) << "a fixed size";
        EXPECT_EQ(actions.count("_NET_WM_ACTION_CLOSE"), 1u);
        EXPECT_EQ(actions.count("_NET_WM_ACTION_MOVE"), 1u);
        window->close();
    }
}

} // namespace
} // namespace korvell::test
