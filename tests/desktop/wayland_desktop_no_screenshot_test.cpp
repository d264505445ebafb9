// The capture on real Wayland desktops whose screen cannot be taken as a picture: no portal at
// all (with and without Xwayland), a portal whose screenshot fails but whose colour pick works,
// and a portal without a screenshot interface. The real program runs in a headless sway session;
// input goes through the compositor, what it shows comes back through grim and the
// accessibility bus.

#include "sway/program_in_session.h"
#include "sway/sway_session.h"

#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace korvell::test {
namespace {

const char* const kCannotReadScreen =
    "The screen cannot be read on this desktop, so no color can be taken from it.";

// A session per suite with the given portal, and the accessibility bus to read message boxes.
template <SessionPortal portal> class SessionPerSuite : public ProgramInSessionTest<portal, true> {
protected:
    using ProgramInSessionTest<portal, true>::s_session;
    using ProgramInSessionTest<portal, true>::m_program;
    using ProgramInSessionTest<portal, true>::ClickCaptureButton;

    // A click on cmdScreen brings the message that no colour can be taken from the screen and
    // copies nothing; once the message is answered the main window is back alone.
    void ExpectCannotReadScreenMessage() {
        const QImage before = s_session->Grab(m_program->Container());
        ASSERT_FALSE(before.isNull());
        ClickCaptureButton();

        bool overlaySeen = false;
        const bool message = WaitUntil(
            [&] {
                overlaySeen = overlaySeen || m_program->OverlayShown();
                return m_program->MessageBox().has_value();
            },
            8000);
        EXPECT_FALSE(overlaySeen) << "a full-screen window was shown although nothing is taken";
        ASSERT_TRUE(message) << "no message box within 8 s of the click; " << m_program->Describe()
                             << "\n"
                             << m_program->Log().toStdString();

        // The box's text, as a screen reader reads it.
        QStringList tree;
        const bool said = WaitUntil(
            [&] {
                tree = s_session->AccessibleTree(m_program->Pid());
                return tree.join(QLatin1Char('\n')).contains(QLatin1String(kCannotReadScreen));
            },
            15000);
        EXPECT_TRUE(said) << "the message does not say that the screen cannot be read; it says:\n"
                          << tree.join(QLatin1Char('\n')).toStdString();

        ASSERT_TRUE(s_session->Key(QStringLiteral("Return")));
        EXPECT_TRUE(WaitUntil([&] { return m_program->BackAlone(); }, 3000))
            << "the main window is not back alone after the message; " << m_program->Describe();
        EXPECT_TRUE(
            WaitUntil([&] { return s_session->Grab(m_program->Container()) == before; }, 2000))
            << "the container changed although nothing could be copied";
    }
};

// No portal on the session bus. Xwayland runs in the session, but its root window shows
// nothing of the Wayland desktop and must never be read as if it did.
using WaylandDesktopWithoutPortal = SessionPerSuite<SessionPortal::None>;

TEST_P(WaylandDesktopWithoutPortal, SaysTheScreenCannotBeRead) {
    ExpectCannotReadScreenMessage();
}

INSTANTIATE_TEST_SUITE_P(Programs, WaylandDesktopWithoutPortal,
                         ::testing::Values(ProgramSetup{"WaylandWithoutXwayland", "wayland", false},
                                           ProgramSetup{"WaylandWithXwayland", "wayland"},
                                           ProgramSetup{"Xwayland", "xcb"},
                                           ProgramSetup{"WaylandToldToReadX11",
                                                        "wayland",
                                                        true,
                                                        {QStringLiteral("--screen-source"),
                                                         QStringLiteral("x11")}}),
                         SetupName);

// The portal's screenshot fails (-wlr's grim cannot write its file) but its colour pick works:
// the program asks for the pick, the user clicks a place on the desktop, and the program's
// colour is that place's pixel.
using WaylandDesktopScreenshotFails = SessionPerSuite<SessionPortal::ScreenshotFails>;

TEST_P(WaylandDesktopScreenshotFails, PicksTheColourThroughThePortal) {
    ClickCaptureButton();
    ASSERT_TRUE(WaitUntil([&] { return s_session->ProcessRunning(QStringLiteral("slurp")); }, 8000))
        << "the portal's colour pick never started; " << m_program->Describe() << "\n"
        << m_program->Log().toStdString();
    QThread::msleep(500); // slurp's surface goes on the output
    const QPoint pick(1000, 700);
    ASSERT_TRUE(s_session->MovePointer(pick));
    ASSERT_TRUE(s_session->PressButton());
    QThread::msleep(60);
    ASSERT_TRUE(s_session->ReleaseButton());

    ASSERT_TRUE(WaitUntil([&] { return m_program->BackAlone(); }, 5000))
        << "the main window is not back alone after the pick; " << m_program->Describe();
    const QRgb expected = DesktopPixel(pick.x(), pick.y());
    QRgb shown = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            const QImage swatch = s_session->Grab(QRect(m_program->FinalColour(), QSize(1, 1)));
            shown = swatch.isNull() ? 0 : swatch.pixel(0, 0);
            return (shown & 0xffffff) == (expected & 0xffffff);
        },
        3000))
        << "the final colour is #" << QString::number(shown & 0xffffff, 16).toStdString()
        << ", the picked pixel #" << QString::number(expected & 0xffffff, 16).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Programs, WaylandDesktopScreenshotFails,
                         ::testing::Values(ProgramSetup{"Wayland", "wayland"},
                                           ProgramSetup{"Xwayland", "xcb"}),
                         SetupName);

// The portal runs but gives no Screenshot interface (nor, with it, PickColor).
using WaylandDesktopPortalWithoutScreenshot = SessionPerSuite<SessionPortal::NoScreenshot>;

TEST_P(WaylandDesktopPortalWithoutScreenshot, SaysTheScreenCannotBeRead) {
    ExpectCannotReadScreenMessage();
}

INSTANTIATE_TEST_SUITE_P(Programs, WaylandDesktopPortalWithoutScreenshot,
                         ::testing::Values(ProgramSetup{"Wayland", "wayland"},
                                           ProgramSetup{"Xwayland", "xcb"}),
                         SetupName);

} // namespace
} // namespace korvell::test
