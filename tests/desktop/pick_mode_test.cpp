// `korvell-color-picker --pick` as a user runs it from a shortcut: the real program on a desktop
// of two monitors with mixed scale factors, the pointer and the keys from xdotool, the code read
// from its standard output and from the clipboard after the program has ended.

#include "colour/code_notation.h"
#include "test_paths.h"
#include "two_monitor_desktop.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvell::test {
namespace {

QString Program() {
    return QString::fromLatin1(kProgramDir) + QStringLiteral("/korvell-color-picker");
}

std::string CodeOf(QRgb pixel, CodeNotation notation = 3) {
    return ColourCode(notation, RgbTriple{static_cast<std::int16_t>(qRed(pixel)),
                                          static_cast<std::int16_t>(qGreen(pixel)),
                                          static_cast<std::int16_t>(qBlue(pixel))});
}

struct PickerRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class PickMode : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_desktop = std::make_unique<TwoMonitorXvfb>();
        s_problem = s_desktop->Start();
        if (s_problem.isEmpty()) {
            s_pattern = std::make_unique<RootPattern>(qPrintable(s_desktop->Display()));
        }
    }
    static void TearDownTestSuite() {
        s_pattern.reset();
        s_desktop.reset();
    }
    void SetUp() override { ASSERT_TRUE(s_problem.isEmpty()) << s_problem.toStdString(); }

    static bool Xdotool(const QStringList& arguments) {
        return s_desktop->RunOnDisplay("xdotool", arguments);
    }
    static bool MovePointer(QPoint to) {
        return Xdotool({"mousemove", QString::number(to.x()), QString::number(to.y())});
    }
    static std::string Clipboard() {
        QByteArray text;
        s_desktop->RunOnDisplay("xclip", {"-o", "-selection", "clipboard"}, &text);
        return text.toStdString();
    }
    // Another program takes the clipboard (which ends a picker that kept it).
    static void TakeClipboard(const QString& text) {
        QProcess xclip;
        xclip.setProcessEnvironment(s_desktop->Environment());
        // xclip reads the text, then keeps the clipboard from a process of its own.
        xclip.start(QStringLiteral("xclip"), {"-selection", "clipboard"});
        xclip.write(text.toUtf8());
        xclip.waitForBytesWritten(2000);
        xclip.closeWriteChannel();
        xclip.waitForFinished(5000);
    }

    // Starts the picker; true once its frozen desktop is on both monitors.
    bool StartPicker(const QStringList& arguments, const char* scaleFactors = "",
                     const QString& program = Program()) {
        QProcessEnvironment environment = s_desktop->Environment();
        environment.insert(QStringLiteral("QT_SCREEN_SCALE_FACTORS"), QLatin1String(scaleFactors));
        environment.insert(QStringLiteral("KORVELL_SCREEN_SOURCE"), QStringLiteral("x11"));
        m_picker = std::make_unique<QProcess>();
        m_picker->setProcessEnvironment(environment);
        m_picker->start(program, QStringList{"--pick"} + arguments);
        if (!m_picker->waitForStarted(5000)) {
            return false;
        }
        return WaitFor(
            [&] {
                QByteArray found;
                s_desktop->RunOnDisplay(
                    "xdotool", {"search", "--onlyvisible", "--name", "^Pick a Color$"}, &found);
                return found.count('\n') == 2;
            },
            10000);
    }

    PickerRun Finish() {
        PickerRun run;
        if (!m_picker->waitForFinished(10000)) {
            m_picker->kill();
            m_picker->waitForFinished(2000);
            run.err = "the picker did not end";
            return run;
        }
        run.exitCode = m_picker->exitCode();
        run.out = m_picker->readAllStandardOutput().toStdString();
        run.err = m_picker->readAllStandardError().toStdString();
        return run;
    }

    // Whether the small clipboard keeper runs, and no picker is left over.
    static bool OnlyTheKeeperIsLeft() {
        const auto running = [](const QString& program) {
            QProcess pgrep;
            pgrep.start(QStringLiteral("pgrep"),
                        {QStringLiteral("-f"), QString::fromLatin1(kProgramDir) + '/' + program});
            pgrep.waitForFinished(5000);
            return pgrep.exitCode() == 0;
        };
        return running(QStringLiteral("korvell-clipboard-keeper")) &&
               !running(QStringLiteral("korvell-color-picker --pick"));
    }

    static inline std::unique_ptr<TwoMonitorXvfb> s_desktop;
    static inline std::unique_ptr<RootPattern> s_pattern;
    static inline QString s_problem;
    std::unique_ptr<QProcess> m_picker;
};

// A click picks the pixel under the pointer exactly, on either side of the boundary between
// the monitors and at the desktop's edges, whatever the monitors' scale factors; the code is on
// standard output and stays on the clipboard after the program has ended.
TEST_F(PickMode, AClickPicksTheExactPixelOnEveryMonitor) {
    const QPoint points[] = {{kBoundary - 1, 500},
                             {kBoundary, 501},
                             {0, 0},
                             {kRootWidth - 1, kRootHeight - 1},
                             {1900, 13}};
    for (const char* factors : {"LEFT=1;RIGHT=1", "LEFT=1;RIGHT=2", "LEFT=2;RIGHT=1"}) {
        for (const QPoint point : points) {
            SCOPED_TRACE(QStringLiteral("%1, pointer at %2,%3")
                             .arg(QLatin1String(factors))
                             .arg(point.x())
                             .arg(point.y())
                             .toStdString());
            ASSERT_TRUE(MovePointer(point));
            ASSERT_TRUE(StartPicker({}, factors)) << "no frozen desktop on both monitors";
            // A move first, as a hand makes one before it clicks.
            ASSERT_TRUE(MovePointer(point + QPoint(point.x() > 0 ? -1 : 1, 0)));
            ASSERT_TRUE(MovePointer(point));
            QThread::msleep(100);
            ASSERT_TRUE(Xdotool({"click", "1"}));
            const PickerRun run = Finish();
            const std::string code = CodeOf(DesktopPixel(point.x(), point.y()));
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.out, code + '\n');
            EXPECT_EQ(Clipboard(), code) << "the clipboard after the program ended";
        }
    }
    // What keeps the clipboard is the small keeper, and it ends once another program takes it.
    EXPECT_TRUE(WaitFor([] { return OnlyTheKeeperIsLeft(); }, 3000));
    TakeClipboard(QStringLiteral("something else"));
    EXPECT_EQ(Clipboard(), "something else");
    EXPECT_TRUE(WaitFor([] { return !OnlyTheKeeperIsLeft(); }, 3000));
}

// The arrow keys move the pick point one device pixel (ten with Shift), Enter picks; --format
// chooses the notation.
TEST_F(PickMode, ArrowKeysAndEnterPickInTheChosenNotation) {
    const QPoint start(600, 400);
    ASSERT_TRUE(MovePointer(start));
    ASSERT_TRUE(StartPicker({"--format", "0"}));
    ASSERT_TRUE(Xdotool({"key", "Right", "Right", "Right", "Down", "shift+Right", "shift+Up"}));
    ASSERT_TRUE(Xdotool({"key", "Return"}));
    const PickerRun run = Finish();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, CodeOf(DesktopPixel(613, 391), 0) + '\n');
    TakeClipboard(QStringLiteral("something else"));
}

// A CSS notation is named as korvell-code names it: the code printed and copied is in it.
TEST_F(PickMode, ACssNotationByName) {
    ASSERT_TRUE(MovePointer({300, 200}));
    ASSERT_TRUE(StartPicker({"--format", "oklch"}));
    ASSERT_TRUE(Xdotool({"key", "Return"}));
    const PickerRun run = Finish();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string code = CodeOf(DesktopPixel(300, 200), CssNotation::Oklch);
    EXPECT_EQ(run.out, code + '\n');
    EXPECT_EQ(Clipboard(), code);
    TakeClipboard(QStringLiteral("something else"));
}

// Escape and a right click cancel: nothing printed, the clipboard as it was, exit status 1.
// --no-copy prints and leaves the clipboard alone.
TEST_F(PickMode, CancelAndNoCopyLeaveTheClipboardAlone) {
    TakeClipboard(QStringLiteral("before"));
    for (const QStringList& cancel : {QStringList{"key", "Escape"}, QStringList{"click", "3"}}) {
        SCOPED_TRACE(cancel.join(' ').toStdString());
        ASSERT_TRUE(StartPicker({}));
        ASSERT_TRUE(Xdotool(cancel));
        const PickerRun run = Finish();
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Clipboard(), "before");
    }

    ASSERT_TRUE(MovePointer({100, 100}));
    ASSERT_TRUE(StartPicker({"--no-copy"}));
    ASSERT_TRUE(Xdotool({"key", "Return"}));
    const PickerRun run = Finish();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, CodeOf(DesktopPixel(100, 100)) + '\n');
    EXPECT_EQ(Clipboard(), "before");
}

// A copy of the program without the keeper beside it still prints the code, says that the
// clipboard is not kept once it has ended, and ends with the status of a code not copied.
TEST_F(PickMode, WithoutItsKeeperThePickSaysTheClipboardIsNotKept) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString alone = dir.filePath(QStringLiteral("korvell-color-picker"));
    ASSERT_TRUE(QFile::copy(Program(), alone));
    ASSERT_TRUE(QFile::setPermissions(alone, QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther));
    ASSERT_TRUE(MovePointer({700, 300}));
    ASSERT_TRUE(StartPicker({}, "", alone));
    ASSERT_TRUE(Xdotool({"key", "Return"}));
    const PickerRun run = Finish();
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(run.out, CodeOf(DesktopPixel(700, 300)) + '\n');
    EXPECT_NE(run.err.find("the clipboard keeper did not start"), std::string::npos) << run.err;
}

// Another program's window, of one colour, managed by the window manager (which places it as it
// likes, with a frame of its own).
class OneColourWindow {
public:
    OneColourWindow(const QString& display, QSize size, QRgb colour)
        : m_connection(xcb_connect(qPrintable(display), nullptr)) {
        if (xcb_connection_has_error(m_connection) != 0) {
            return;
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        m_window = xcb_generate_id(m_connection);
        const std::uint32_t background = colour & 0xFFFFFFu;
        xcb_create_window(
            m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, 0, 0,
            static_cast<std::uint16_t>(size.width()), static_cast<std::uint16_t>(size.height()), 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, &background);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
    }
    ~OneColourWindow() { xcb_disconnect(m_connection); }
    xcb_window_t Id() const { return m_window; }
    OneColourWindow(const OneColourWindow&) = delete;
    OneColourWindow& operator=(const OneColourWindow&) = delete;

    // Where it shows on the root once the window manager has framed it; empty until then.
    QRect Place() const {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, m_window), nullptr);
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_window), nullptr);
        const bool viewable = attributes != nullptr &&
                              attributes->map_state == XCB_MAP_STATE_VIEWABLE && tree != nullptr &&
                              tree->parent != m_root;
        std::free(attributes);
        std::free(tree);
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_window), nullptr);
        xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, m_window, m_root, 0, 0), nullptr);
        QRect place;
        if (viewable && geometry != nullptr && origin != nullptr) {
            place = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        }
        std::free(geometry);
        std::free(origin);
        return place;
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_NONE;
    xcb_window_t m_window = XCB_NONE;
};

// Whether a program owns the selection `name` (a window manager's WM_S0, a compositing
// manager's _NET_WM_CM_S0) on the X server `display`.
bool SelectionOwned(const QString& display, const char* name) {
    xcb_connection_t* connection = xcb_connect(qPrintable(display), nullptr);
    bool owned = false;
    if (xcb_connection_has_error(connection) == 0) {
        const xcb_atom_t atom = InternAtom(connection, name);
        if (atom != XCB_ATOM_NONE) {
            xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
                connection, xcb_get_selection_owner(connection, atom), nullptr);
            owned = owner != nullptr && owner->owner != XCB_NONE;
            std::free(owner);
        }
    }
    xcb_disconnect(connection);
    return owned;
}

// What the pick shows and picks is what the screen showed, another program's window included:
// under a window manager, and under a compositing manager too, which may draw the frozen
// desktop's windows as soon as they are mapped.
TEST_F(PickMode, UnderAWindowManagerAndACompositorThePickIsWhatTheScreenShowed) {
    const QRgb otherColour = qRgb(0x2a, 0x6f, 0x3c);
    struct Manager {
        const char* program;
        const char* selection;
    };
    const std::vector<std::vector<Manager>> desktops = {
        {{"openbox", "WM_S0"}},
        {{"openbox", "WM_S0"}, {"xcompmgr", "_NET_WM_CM_S0"}},
    };
    for (const std::vector<Manager>& desktop : desktops) {
        // Up before the managers: a window mapped while openbox starts may never be managed.
        const OneColourWindow other(s_desktop->Display(), QSize(400, 300), otherColour);
        std::vector<std::unique_ptr<QProcess>> running;
        for (const Manager& manager : desktop) {
            SCOPED_TRACE(manager.program);
            running.push_back(std::make_unique<QProcess>());
            running.back()->setProcessEnvironment(s_desktop->Environment());
            running.back()->start(QLatin1String(manager.program), QStringList());
            ASSERT_TRUE(WaitFor(
                [&] { return SelectionOwned(s_desktop->Display(), manager.selection); }, 10000));
        }
        QRect place;
        ASSERT_TRUE(WaitFor([&] { return !(place = other.Place()).isEmpty(); }, 10000));
        QThread::msleep(300);
        ASSERT_EQ(other.Place(), place) << "the window manager still moves the window";
        // The desktop's picture where neither that window nor its frame are.
        const QPoint elsewhere(place.right() < kBoundary ? kRootWidth - 40 : 40, kRootHeight - 30);
        const std::pair<QPoint, QRgb> picks[] = {
            {place.topLeft(), otherColour},
            {place.bottomRight(), otherColour},
            {elsewhere, DesktopPixel(elsewhere.x(), elsewhere.y())},
        };
        for (const auto& [point, colour] : picks) {
            SCOPED_TRACE(QStringLiteral("%1 managers, pointer at %2,%3")
                             .arg(desktop.size())
                             .arg(point.x())
                             .arg(point.y())
                             .toStdString());
            ASSERT_TRUE(MovePointer(point));
            ASSERT_TRUE(StartPicker({"--no-copy"})) << "no frozen desktop on both monitors";
            QThread::msleep(100);
            ASSERT_TRUE(Xdotool({"click", "1"}));
            const PickerRun run = Finish();
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.out, CodeOf(colour) + '\n');
        }
        for (auto& process : running) {
            process->terminate();
            process->waitForFinished(5000);
        }
    }
}

// Whether another client holds the keyboard (or the pointer) of the X server `display`: a grab of
// our own is refused as already taken. One that is granted is given back at once.
bool HeldByAnotherClient(const QString& display, bool keyboard) {
    xcb_connection_t* connection = xcb_connect(qPrintable(display), nullptr);
    bool held = false;
    if (xcb_connection_has_error(connection) == 0) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        std::uint8_t status = XCB_GRAB_STATUS_SUCCESS;
        if (keyboard) {
            xcb_grab_keyboard_reply_t* reply =
                xcb_grab_keyboard_reply(connection,
                                        xcb_grab_keyboard(connection, 0, root, XCB_CURRENT_TIME,
                                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                        nullptr);
            status = reply != nullptr ? reply->status : std::uint8_t{XCB_GRAB_STATUS_INVALID_TIME};
            std::free(reply);
            xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
        } else {
            xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(
                connection,
                xcb_grab_pointer(connection, 0, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                 XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                nullptr);
            status = reply != nullptr ? reply->status : std::uint8_t{XCB_GRAB_STATUS_INVALID_TIME};
            std::free(reply);
            xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
        }
        xcb_flush(connection);
        held = status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    }
    xcb_disconnect(connection);
    return held;
}

// The pick takes the keyboard and the pointer for its life: with the focus given to another
// program's window after the pick is up (a notification, a window manager that prevents focus
// stealing), its keys still reach the pick, and every way out ends it with its status and gives
// them back.
TEST_F(PickMode, KeysReachThePickWhenAnotherWindowHasTheFocus) {
    const OneColourWindow other(s_desktop->Display(), QSize(300, 200), qRgb(10, 200, 30));
    QProcess openbox;
    openbox.setProcessEnvironment(s_desktop->Environment());
    openbox.start(QStringLiteral("openbox"), QStringList());
    ASSERT_TRUE(WaitFor([&] { return SelectionOwned(s_desktop->Display(), "WM_S0"); }, 10000));
    ASSERT_TRUE(WaitFor([&] { return !other.Place().isEmpty(); }, 10000));
    const QString otherId = QString::number(other.Id());

    const QPoint start(900, 600);
    const struct {
        QStringList input;
        int status;
        std::string out;
    } waysOut[] = {
        {{"key", "Escape"}, 1, ""},
        {{"key", "Return"}, 0, CodeOf(DesktopPixel(start.x(), start.y())) + '\n'},
        {{"key", "Right", "Right", "Return"},
         0,
         CodeOf(DesktopPixel(start.x() + 2, start.y())) + '\n'},
        {{"click", "3"}, 1, ""},
        {{"click", "1"}, 0, CodeOf(DesktopPixel(start.x(), start.y())) + '\n'},
    };
    for (const auto& way : waysOut) {
        SCOPED_TRACE(way.input.join(' ').toStdString());
        ASSERT_TRUE(MovePointer(start));
        ASSERT_TRUE(StartPicker({"--no-copy"}));
        EXPECT_TRUE(WaitFor(
            [&] {
                return HeldByAnotherClient(s_desktop->Display(), true) &&
                       HeldByAnotherClient(s_desktop->Display(), false);
            },
            5000))
            << "the pick does not hold the keyboard and the pointer";
        ASSERT_TRUE(Xdotool({"windowfocus", "--sync", otherId}));
        ASSERT_TRUE(WaitFor(
            [&] {
                QByteArray focused;
                s_desktop->RunOnDisplay("xdotool", {"getwindowfocus"}, &focused);
                return focused.trimmed() == otherId.toLatin1();
            },
            5000));
        ASSERT_TRUE(Xdotool(way.input));
        const PickerRun run = Finish();
        EXPECT_EQ(run.exitCode, way.status) << run.err;
        EXPECT_EQ(run.out, way.out);
        EXPECT_FALSE(HeldByAnotherClient(s_desktop->Display(), true));
        EXPECT_FALSE(HeldByAnotherClient(s_desktop->Display(), false));
    }
    openbox.terminate();
    openbox.waitForFinished(5000);
}

// The picked code pastes as every text type the clipboard keeper offers, as programs that ask
// for one or another get it: a terminal asks for UTF8_STRING, an older one for STRING, a browser
// for text/plain.
TEST_F(PickMode, ThePickedCodePastesAsEveryTextTypeTheKeeperOffers) {
    ASSERT_TRUE(MovePointer({321, 654}));
    ASSERT_TRUE(StartPicker({"--format", "0"}));
    ASSERT_TRUE(Xdotool({"key", "Return"}));
    const PickerRun run = Finish();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string code = CodeOf(DesktopPixel(321, 654), 0);
    ASSERT_TRUE(WaitFor([] { return OnlyTheKeeperIsLeft(); }, 3000));
    QByteArray targets;
    s_desktop->RunOnDisplay("xclip", {"-o", "-selection", "clipboard", "-t", "TARGETS"}, &targets);
    for (const char* type :
         {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "TEXT", "STRING"}) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(targets.split('\n').contains(QByteArray(type))) << targets.toStdString();
        QByteArray pasted;
        s_desktop->RunOnDisplay(
            "xclip", {"-o", "-selection", "clipboard", "-t", QLatin1String(type)}, &pasted);
        EXPECT_EQ(pasted.toStdString(), code);
    }
    TakeClipboard(QStringLiteral("something else"));
}

// Where the screen cannot be read (here: the desktop portal asked for, with no session bus to
// reach it), the pick says so in one line and ends with status 2, the clipboard as it was.
TEST_F(PickMode, AScreenThatCannotBeReadEndsWithStatusTwo) {
    TakeClipboard(QStringLiteral("before"));
    QProcessEnvironment environment = s_desktop->Environment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=/nonexistent/korvell-bus"));
    QProcess picker;
    picker.setProcessEnvironment(environment);
    picker.start(Program(), {"--pick", "--screen-source", "portal"});
    ASSERT_TRUE(picker.waitForFinished(20000));
    EXPECT_EQ(picker.exitCode(), 2);
    EXPECT_TRUE(picker.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(picker.readAllStandardError().contains("The screen cannot be read"));
    EXPECT_EQ(Clipboard(), "before");
}

// The magnifier shows beside the pointer on whichever monitor the pointer is, the one away from
// the desktop's origin included, at each scale factor.
TEST_F(PickMode, TheMagnifierShowsBesideThePointerOnEveryMonitor) {
    // What the screen shows at a point, read from the root window (which shows every window).
    const auto shownAt = [](QPoint point) {
        xcb_connection_t* connection = xcb_connect(qPrintable(s_desktop->Display()), nullptr);
        QRgb shown = 0;
        if (xcb_connection_has_error(connection) == 0) {
            const xcb_window_t root =
                xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
            xcb_get_image_reply_t* image =
                xcb_get_image_reply(connection,
                                    xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root,
                                                  static_cast<std::int16_t>(point.x()),
                                                  static_cast<std::int16_t>(point.y()), 1, 1, ~0u),
                                    nullptr);
            if (image != nullptr && xcb_get_image_data_length(image) >= 4) {
                const std::uint8_t* bytes = xcb_get_image_data(image);
                shown = qRgb(bytes[2], bytes[1], bytes[0]);
            }
            std::free(image);
        }
        xcb_disconnect(connection);
        return shown;
    };
    for (const char* factors : {"LEFT=1;RIGHT=1", "LEFT=1;RIGHT=2", "LEFT=2;RIGHT=1"}) {
        for (const QPoint pointer : {QPoint(400, 300), QPoint(kBoundary + 400, 300)}) {
            SCOPED_TRACE(QStringLiteral("%1, pointer at %2,%3")
                             .arg(QLatin1String(factors))
                             .arg(pointer.x())
                             .arg(pointer.y())
                             .toStdString());
            ASSERT_TRUE(MovePointer(pointer));
            ASSERT_TRUE(StartPicker({"--no-copy"}, factors));
            ASSERT_TRUE(MovePointer(pointer + QPoint(1, 0)));
            ASSERT_TRUE(MovePointer(pointer));
            // Below and right of the pointer, well inside the magnifier's square at any scale.
            const QPoint inside = pointer + QPoint(60, 60);
            EXPECT_TRUE(WaitFor(
                [&] { return shownAt(inside) != DesktopPixel(inside.x(), inside.y()); }, 5000))
                << "no magnifier beside the pointer";
            ASSERT_TRUE(Xdotool({"key", "Escape"}));
            EXPECT_EQ(Finish().exitCode, 1);
        }
    }
}

// Qt's own options go with --pick: -display names the display for the whole pick (what it
// shows, what it reads and where the clipboard is kept) whatever DISPLAY says, and -platform
// is Qt's.
TEST_F(PickMode, QtsOwnOptionsGoWithThePick) {
    QProcessEnvironment elsewhere = s_desktop->Environment();
    elsewhere.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
    const struct {
        QStringList arguments;
        QProcessEnvironment environment;
    } cases[] = {
        {{"-display", s_desktop->Display()}, elsewhere},
        {{"-platform", "xcb", "--format", "0"}, s_desktop->Environment()},
    };
    for (const auto& options : cases) {
        SCOPED_TRACE(options.arguments.join(' ').toStdString());
        TakeClipboard(QStringLiteral("before"));
        ASSERT_TRUE(MovePointer({222, 111}));
        QProcess picker;
        picker.setProcessEnvironment(options.environment);
        picker.start(Program(), QStringList{"--pick"} + options.arguments);
        ASSERT_TRUE(WaitFor(
            [&] {
                QByteArray found;
                s_desktop->RunOnDisplay(
                    "xdotool", {"search", "--onlyvisible", "--name", "^Pick a Color$"}, &found);
                return found.count('\n') == 2 || picker.state() == QProcess::NotRunning;
            },
            10000));
        ASSERT_TRUE(Xdotool({"key", "Return"}));
        ASSERT_TRUE(picker.waitForFinished(10000));
        const int notation = options.arguments.contains(QStringLiteral("--format")) ? 0 : 3;
        const std::string code = CodeOf(DesktopPixel(222, 111), notation);
        EXPECT_EQ(picker.exitCode(), 0) << picker.readAllStandardError().toStdString();
        EXPECT_EQ(picker.readAllStandardOutput().toStdString(), code + '\n');
        EXPECT_EQ(Clipboard(), code);
    }
    TakeClipboard(QStringLiteral("something else"));
}

// A wrong --format is a usage error before anything is shown.
TEST_F(PickMode, AWrongFormatIsAUsageError) {
    for (const char* format : {"13", "-1", "x", "okl", "rgba"}) {
        SCOPED_TRACE(format);
        QProcess picker;
        picker.setProcessEnvironment(s_desktop->Environment());
        picker.start(Program(), {"--pick", "--format", QLatin1String(format)});
        ASSERT_TRUE(picker.waitForFinished(5000));
        EXPECT_EQ(picker.exitCode(), 2);
        EXPECT_TRUE(picker.readAllStandardError().contains("--format"));
        EXPECT_TRUE(picker.readAllStandardOutput().isEmpty());
    }
}

} // namespace
} // namespace korvell::test
