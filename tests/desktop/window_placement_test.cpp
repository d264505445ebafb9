// Where the windows open, measured on a real X server with a window manager that frames them.
// Every window that opens in the middle of the screen has its client area there, as the main
// window has: a window placed before it exists is taken to give its frame's place instead, and
// opens lower by half the frame's caption bar; a message box without a visible owner is put by
// Qt over the owner's never-shown place, or without an owner off the middle by a guessed frame.

#include "desktop_helpers.h"

#include "platform/fonts.h"
#include "platform/qt/qt_message_boxes.h"
#include "platform/qt/qt_system_colours.h"
#include "test_services.h"
#include "ui/app_state.h"
#include "ui/colorpedia/colorpedia.h"
#include "ui/colorpedia/colorpedia_windows.h"
#include "ui/colorpedia/shade_chart_data.h"
#include "ui/colorpedia/shade_window.h"
#include "ui/main_window/form1.h"
#include "window_manager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace korvell::test {
namespace {

// A window as the X server has it once the window manager framed it: its client area on the
// screen (xwininfo) and the frame around it (_NET_FRAME_EXTENTS: left, right, top, bottom).
struct Framed {
    QRect client;
    QMargins frame;
    friend bool operator==(const Framed&, const Framed&) = default;
};

// Empty until the window manager announced the window's frame.
std::optional<Framed> FramedOnScreen(const QWidget* window) {
    const QString id = QString::number(window->winId());
    QRect client;
    for (const QString& line : RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id})
                                   .split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        const int value = trimmed.section(QLatin1Char(':'), 1).trimmed().toInt();
        if (trimmed.startsWith(QLatin1String("Absolute upper-left X:"))) {
            client.moveLeft(value);
        } else if (trimmed.startsWith(QLatin1String("Absolute upper-left Y:"))) {
            client.moveTop(value);
        } else if (trimmed.startsWith(QLatin1String("Width:"))) {
            client.setWidth(value);
        } else if (trimmed.startsWith(QLatin1String("Height:"))) {
            client.setHeight(value);
        }
    }
    const QStringList extents =
        RunTool(QStringLiteral("xprop"),
                {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")})
            .section(QLatin1Char('='), 1)
            .split(QLatin1Char(','));
    if (client.isEmpty() || extents.size() != 4) {
        return std::nullopt;
    }
    return Framed{client, QMargins(extents[0].trimmed().toInt(), extents[2].trimmed().toInt(),
                                   extents[1].trimmed().toInt(), extents[3].trimmed().toInt())};
}

// The window once the window manager has framed it and stopped moving it.
std::optional<Framed> Settled(const QWidget* window) {
    std::optional<Framed> last;
    std::optional<Framed> settled;
    WaitFor(
        [&] {
            const std::optional<Framed> now = FramedOnScreen(window);
            if (now && last && *now == *last) {
                settled = now;
                return true;
            }
            last = now;
            QTest::qWait(100);
            return false;
        },
        10000);
    return settled;
}

QRect FreeArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Expects the window's client area centred on the point, give or take the half pixel by which
// the centres of rectangles of odd and even sizes differ.
void ExpectClientCentredOn(const QWidget* window, QPoint centre, const std::string& what) {
    const std::optional<Framed> framed = Settled(window);
    ASSERT_TRUE(framed.has_value()) << what << " was never framed by the window manager";
    // A caption bar, or the window manager never framed it and the test proves nothing.
    EXPECT_GT(framed->frame.top(), 0) << what;
    const QPoint off = framed->client.center() - centre;
    EXPECT_LE(std::abs(off.x()), 1) << what << " is off by " << off.x() << ", " << off.y();
    EXPECT_LE(std::abs(off.y()), 1) << what << " is off by " << off.x() << ", " << off.y();
}

class WindowPlacementTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallFontSubstitutions(); }

    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb") ||
            QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty()) {
            GTEST_FAIL() << "needs an X server, openbox, xwininfo and xprop (scripts/deps.sh)";
        }
        // Frames the windows as a desktop does.
        m_windowManager = std::make_unique<Openbox>();
        ASSERT_TRUE(m_windowManager->Ready(m_x11)) << "openbox did not start";
    }

    void TearDown() override { m_windowManager.reset(); }

    X11Properties m_x11;
    std::unique_ptr<Openbox> m_windowManager;
};

// The main window, the Colorpedia and every shade window, each opened as the program opens it.
TEST_F(WindowPlacementTest, EveryWindowOpensWithItsClientAreaInTheMiddleOfTheScreen) {
    TestServices services;
    AppState state;
    QtSystemColours colours;
    ColorpediaWindows colorpedia(colours, {});

    struct Opening {
        std::string what;
        std::function<QWidget*()> open;
    };
    std::vector<Opening> openings;
    std::unique_ptr<Form1> main;
    openings.push_back({"the main window", [&]() -> QWidget* {
                            main = std::make_unique<Form1>(state, services.ForForm1());
                            main->show();
                            return main.get();
                        }});
    openings.push_back({"Colorpedia", [&]() -> QWidget* { return colorpedia.ShowColorpedia(); }});
    for (const ShadeFamily& family : ShadeFamilies()) {
        openings.push_back({std::string(family.window),
                            [&]() -> QWidget* { return colorpedia.ShowShade(family.window); }});
    }

    for (const Opening& opening : openings) {
        QWidget* window = opening.open();
        ASSERT_NE(window, nullptr) << opening.what;
        ExpectClientCentredOn(window, FreeArea().center(), opening.what);
        window->close();
    }
}

// A message box over its owner while the owner is on the screen, and in the middle of the
// screen when there is none to show it over: the default palette's warning comes while the main
// window is still hidden during its load.
TEST_F(WindowPlacementTest, AMessageBoxOpensOverItsVisibleOwnerElseInTheMiddleOfTheScreen) {
    enum class Owner { None, Hidden, Visible };
    struct Case {
        const char* what;
        Owner owner;
    };
    const Case cases[] = {
        {"without an owner", Owner::None},
        {"of a hidden owner", Owner::Hidden},
        {"of a visible owner", Owner::Visible},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget owner;
        owner.resize(744, 633);
        QPoint expected = FreeArea().center();
        if (c.owner == Owner::Visible) {
            // Away from the middle, so that the two places differ.
            owner.move(FreeArea().topLeft() + QPoint(40, 60));
            owner.show();
            const std::optional<Framed> framed = Settled(&owner);
            ASSERT_TRUE(framed.has_value()) << "the owner was never framed";
            expected = framed->client.center();
        }

        QtMessageBoxes boxes;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            WaitFor([] { return QApplication::activeModalWidget() != nullptr; });
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                ADD_FAILURE() << "no message box came";
                return;
            }
            seen = true;
            if (c.owner == Owner::Visible) {
                // Qt sets the box off its owner's middle by the frame it expects the box to get.
                const std::optional<Framed> framed = Settled(box);
                ASSERT_TRUE(framed.has_value()) << "the box was never framed";
                const QPoint off = framed->client.center() - expected;
                EXPECT_LE(off.manhattanLength(), 30)
                    << "off the owner's middle by " << off.x() << ", " << off.y();
            } else {
                ExpectClientCentredOn(box, expected, "the message box");
            }
            box->accept();
        });
        boxes.Warn(c.owner == Owner::None ? nullptr : &owner,
                   QStringLiteral("The default pallet could not be found."));
        EXPECT_TRUE(seen);
    }
}

} // namespace
} // namespace korvell::test
