// The real program started as a user starts it, watched from outside on the X server: the splash
// comes first and alone for its five seconds, then the main window with the program's icon.

#include "desktop_helpers.h"
#include "test_paths.h"
#include "window_manager.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace korvell::test {
namespace {

// The program's visible windows and their sizes.
std::map<QString, QSize> VisibleWindows(qint64 pid) {
    std::map<QString, QSize> windows;
    const QStringList ids = RunTool(QStringLiteral("xdotool"),
                                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--pid"), QString::number(pid)})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& id : ids) {
        QSize size;
        for (const QString& line : RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id})
                                       .split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (trimmed.startsWith(QLatin1String("Width:"))) {
                size.setWidth(trimmed.mid(6).trimmed().toInt());
            } else if (trimmed.startsWith(QLatin1String("Height:"))) {
                size.setHeight(trimmed.mid(7).trimmed().toInt());
            }
        }
        windows[id] = size;
    }
    return windows;
}

// The id of the program's visible window of this size, or an empty text.
QString WindowOfSize(const std::map<QString, QSize>& windows, QSize size) {
    for (const auto& [id, shown] : windows) {
        if (shown == size) {
            return id;
        }
    }
    return {};
}

bool Shows(const std::map<QString, QSize>& windows, QSize size) {
    return !WindowOfSize(windows, size).isEmpty();
}

// What the desktop says of one property of a window, as xprop prints it.
QString Property(const QString& window, const QString& name) {
    return RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, name}).trimmed();
}

const QSize kSplash(502, 271);
const QSize kMain(744, 633);
const QSize kColorpedia(605, 348);

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY") ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty()) {
            GTEST_FAIL() << "needs DISPLAY, xdotool, xwininfo and xprop";
        }
        m_sinceStart.start(); // before the program starts: never later than its own start
        m_program.start(QString::fromLatin1(kProgramDir) + QStringLiteral("/korvell-color-picker"),
                        {});
        ASSERT_TRUE(m_program.waitForStarted(10000));
    }
    void TearDown() override {
        m_program.terminate();
        if (!m_program.waitForFinished(5000)) {
            m_program.kill();
            m_program.waitForFinished(5000);
        }
    }

    // Waits until the program shows a window of this size; its id, or an empty text.
    QString WaitForWindowOfSize(QSize size, int timeoutMs) {
        QString id;
        WaitFor(
            [&] {
                id = WindowOfSize(VisibleWindows(m_program.processId()), size);
                return !id.isEmpty();
            },
            timeoutMs);
        return id;
    }

    QProcess m_program;
    QElapsedTimer m_sinceStart;
};

// The splash's five seconds are a minimum: the main window never comes sooner after the start.
// Watched with one query after another, so that it is seen within a few tens of milliseconds.
TEST_F(StartUpTest, TheMainWindowComesNoSoonerThanFiveSecondsAfterTheStart) {
    qint64 seenAfter = -1;
    while (m_sinceStart.elapsed() < 20000) {
        if (Shows(VisibleWindows(m_program.processId()), kMain)) {
            seenAfter = m_sinceStart.elapsed(); // it came at the latest now
            break;
        }
    }
    ASSERT_GE(seenAfter, 0) << "the main window never came";
    EXPECT_GE(seenAfter, 5000) << "the main window came " << seenAfter << " ms after the start";
}

TEST_F(StartUpTest, TheSplashComesAloneThenTheMainWindowWithTheIcon) {
    const qint64 pid = m_program.processId();

    std::map<QString, QSize> windows;
    ASSERT_TRUE(WaitFor(
        [&] {
            windows = VisibleWindows(pid);
            return !windows.empty();
        },
        15000));
    EXPECT_EQ(windows.size(), 1u);
    EXPECT_TRUE(Shows(windows, kSplash)) << "the first window is the splash";

    // The splash stays alone for its five seconds (checked for four, leaving the timer room).
    QElapsedTimer sinceSplash;
    sinceSplash.start();
    while (sinceSplash.elapsed() < 4000) {
        windows = VisibleWindows(pid);
        ASSERT_FALSE(Shows(windows, kMain))
            << "the main window came during the splash, after " << sinceSplash.elapsed() << " ms";
        QTest::qWait(200);
    }
    const QString main = WaitForWindowOfSize(kMain, 10000);
    ASSERT_FALSE(main.isEmpty());
    EXPECT_FALSE(Shows(VisibleWindows(pid), kSplash))
        << "the splash hides when the main window shows";
    const QString icon = Property(main, QStringLiteral("_NET_WM_ICON"));
    EXPECT_TRUE(icon.startsWith(QLatin1String("_NET_WM_ICON(CARDINAL)")))
        << icon.left(200).toStdString();
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

// The program under a window manager, started once the manager has the screen.
class StartUpUnderAWindowManagerTest : public StartUpTest {
protected:
    void SetUp() override {
        if (!Openbox::Installed()) {
            GTEST_FAIL() << "needs openbox (scripts/deps.sh)";
        }
        ASSERT_TRUE(m_x11.Connected());
        // A window mapped while the manager starts may never be managed: the manager first.
        m_windowManager = std::make_unique<Openbox>();
        ASSERT_TRUE(m_windowManager->Ready(m_x11)) << "no window manager came";
        StartUpTest::SetUp();
    }

    X11Properties m_x11;
    std::unique_ptr<Openbox> m_windowManager;
};

// The splash carries no icon at any time. A window manager may put a default icon of its own on a
// window that has none (openbox does), so the splash may carry only what a bare window of no
// program gets from the same manager. Watched from the moment the manager has the splash until it
// goes: it goes at its timer's first tick, which comes only once the load sequence (where the
// program gives the application and the main window their icons) is over.
TEST_F(StartUpUnderAWindowManagerTest, TheSplashNeverCarriesAnIconOfTheProgram) {
    const BareWindow bare(m_x11);
    ASSERT_TRUE(WaitUntilManaged(m_x11, bare.Id())) << "the bare window was never managed";
    const std::optional<std::vector<std::uint32_t>> noIcon =
        m_x11.Values(bare.Id(), "_NET_WM_ICON");

    const QString splashId = WaitForWindowOfSize(kSplash, 15000);
    ASSERT_FALSE(splashId.isEmpty()) << "no splash came";
    const xcb_window_t splash = splashId.toUInt();
    xcb_connection_t* connection = m_x11.Connection();
    // Told of every change of its properties and of its going, before reading anything.
    const std::uint32_t events[] = {XCB_EVENT_MASK_PROPERTY_CHANGE |
                                    XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_change_window_attributes(connection, splash, XCB_CW_EVENT_MASK, events);
    xcb_flush(connection);
    ASSERT_TRUE(WaitUntilManaged(m_x11, splash)) << "the splash was never managed";

    const xcb_atom_t iconAtom = m_x11.Atom("_NET_WM_ICON");
    const auto expectNoIconOfItsOwn = [&](const char* when) {
        const std::optional<std::vector<std::uint32_t>> icon = m_x11.Values(splash, "_NET_WM_ICON");
        EXPECT_TRUE(icon == noIcon)
            << when << ": the splash carries an icon of " << (icon ? icon->size() : 0)
            << " words, a bare window " << (noIcon ? noIcon->size() : 0);
    };
    expectNoIconOfItsOwn("once managed");
    bool gone = false;
    WaitFor(
        [&] {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                const int type = event->response_type & 0x7f;
                if (type == XCB_PROPERTY_NOTIFY) {
                    const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
                    if (change->window == splash && change->atom == iconAtom && !gone) {
                        expectNoIconOfItsOwn("after a change of its icon");
                    }
                } else if (type == XCB_UNMAP_NOTIFY) {
                    gone = gone ||
                           reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window == splash;
                } else if (type == XCB_DESTROY_NOTIFY) {
                    gone = gone ||
                           reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == splash;
                }
                std::free(event);
            }
            return gone;
        },
        15000);
    ASSERT_TRUE(gone) << "the splash never went";

    // By then the program had given the main window its icon.
    const QString main = WaitForWindowOfSize(kMain, 10000);
    ASSERT_FALSE(main.isEmpty());
    const std::optional<std::vector<std::uint32_t>> mainIcon =
        m_x11.Values(main.toUInt(), "_NET_WM_ICON");
    EXPECT_TRUE(mainIcon.has_value() && mainIcon != noIcon) << "the main window has no icon";
}

// The captions the desktop shows are the windows' own, with nothing added to them.
TEST_F(StartUpTest, TheDesktopShowsEachWindowsCaptionExactly) {
    const QString main = WaitForWindowOfSize(kMain, 15000);
    ASSERT_FALSE(main.isEmpty());
    EXPECT_EQ(Property(main, QStringLiteral("_NET_WM_NAME")).toStdString(),
              "_NET_WM_NAME(UTF8_STRING) = \"Korvell Color Picker\"");

    // "Cannot Decide? Launch Colorpedia", which lies at 528-744, 512-525 of the client area.
    RunTool(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--window"), main, QStringLiteral("600"),
             QStringLiteral("518"), QStringLiteral("click"), QStringLiteral("1")});
    const QString colorpedia = WaitForWindowOfSize(kColorpedia, 10000);
    ASSERT_FALSE(colorpedia.isEmpty());
    EXPECT_EQ(Property(colorpedia, QStringLiteral("_NET_WM_NAME")).toStdString(),
              "_NET_WM_NAME(UTF8_STRING) = \"Korvell Color Picker: Colorpedia\"");
}

} // namespace
} // namespace korvell::test
