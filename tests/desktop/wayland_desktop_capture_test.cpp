// The capture on a real Wayland desktop: the real program in a headless sway session with the
// real desktop portal, every press, move and key going through the compositor, and what the
// window shows read back with grim. The desktop's background names every pixel's place, so the
// container's copy must match the background around the pointer exactly.

#include "sway/program_in_session.h"
#include "sway/sway_session.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace korvell::test {
namespace {

// Where the captures end: clear of the main window's first place in the middle of the output,
// with the whole copied area on the output.
const QPoint kReleasePoint(960, 760);
const QPoint kOtherPoint(330, 740);

// A desktop with the portal as Debian installs it, and Xwayland for the X11 programs.
class WaylandDesktopCapture : public ProgramInSessionTest<SessionPortal::Full> {
protected:
    // Presses on cmdScreen and waits until the capture has taken over: the frozen desktop is
    // shown, or at least the main window has gone out of the way.
    ::testing::AssertionResult PressAndWaitForCapture() {
        const QPoint button = m_program->CaptureButton();
        if (!s_session->MovePointer(button) || !s_session->PressButton()) {
            return ::testing::AssertionFailure() << "the compositor took no input";
        }
        if (!WaitUntil(
                [&] { return m_program->OverlayShown() || !m_program->MainWindow().has_value(); },
                8000)) {
            return ::testing::AssertionFailure()
                   << "the capture had not begun 8 s after the press on cmdScreen; "
                   << m_program->Describe() << "\n"
                   << m_program->Log().toStdString();
        }
        QThread::msleep(300); // the frozen desktop takes the pointer
        return ::testing::AssertionSuccess();
    }

    // Releases the button and reports whether the capture ended there: the main window back
    // alone. Where it did not, Esc ends it so the test can go on.
    ::testing::AssertionResult ReleaseEndsTheCapture() {
        s_session->ReleaseButton();
        if (WaitUntil([&] { return m_program->BackAlone(); }, 3000)) {
            return ::testing::AssertionSuccess();
        }
        const std::string shown = m_program->Describe();
        s_session->Key(QStringLiteral("Escape"));
        WaitUntil([&] { return m_program->BackAlone(); }, 3000);
        return ::testing::AssertionFailure()
               << "3 s after the release the main window is not back alone; " << shown;
    }
};

// Press on cmdScreen, move with the button held, release: the release ends the capture, and the
// container shows exactly the background around the release point.
// Whatever the platform, the release after a drag ends the capture and the window comes back.
TEST_P(WaylandDesktopCapture, ReleaseAfterADragEndsTheCapture) {
    ASSERT_TRUE(PressAndWaitForCapture());
    ASSERT_TRUE(s_session->DragPointer(m_program->CaptureButton(), kOtherPoint));
    EXPECT_TRUE(ReleaseEndsTheCapture());
}

// The copy follows the held pointer.
class WaylandDesktopDrag : public WaylandDesktopCapture {};

TEST_P(WaylandDesktopDrag, PressMoveReleaseCopiesTheDesktopAroundTheReleasePoint) {
    ASSERT_TRUE(PressAndWaitForCapture());
    ASSERT_TRUE(s_session->DragPointer(m_program->CaptureButton(), kReleasePoint));
    QThread::msleep(400); // a few of the capture's ticks at the release point

    ASSERT_TRUE(ReleaseEndsTheCapture());
    std::string mismatch;
    WaitUntil(
        [&] {
            mismatch = ContainerMismatch(s_session->Grab(m_program->Container()), kReleasePoint);
            return mismatch.empty();
        },
        2000);
    EXPECT_EQ(mismatch, "");
}

// Press and release on cmdScreen without moving ends the capture at once; nothing of ours stays
// over the desktop afterwards.
TEST_P(WaylandDesktopCapture, ShortClickEndsTheCaptureAtOnce) {
    ClickCaptureButton();

    // The window's fade and the screenshot may take their time; then the window is back alone
    // and stays so.
    QThread::msleep(1000);
    EXPECT_TRUE(
        WaitUntil([&] { return HoldsFor([&] { return m_program->BackAlone(); }, 1000); }, 3000))
        << "4 s after a short click the main window is not back alone; " << m_program->Describe();
    if (m_program->OverlayShown()) {
        s_session->Key(QStringLiteral("Escape"));
    }
}

// Esc while the button is still held ends the capture and gives the container back its picture
// from before the press, although the capture's ticks drew into it meanwhile.
TEST_P(WaylandDesktopCapture, EscapeEndsTheCaptureAndKeepsTheContainer) {
    const QImage before = s_session->Grab(m_program->Container());
    ASSERT_FALSE(before.isNull());

    ASSERT_TRUE(PressAndWaitForCapture());
    ASSERT_TRUE(s_session->DragPointer(m_program->CaptureButton(), kOtherPoint));
    QThread::msleep(400);
    ASSERT_TRUE(s_session->Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitUntil([&] { return m_program->BackAlone(); }, 3000))
        << "Esc did not end the capture; " << m_program->Describe();
    s_session->ReleaseButton();
    ASSERT_TRUE(WaitUntil([&] { return m_program->BackAlone(); }, 3000));

    // The release after Esc starts nothing new.
    EXPECT_TRUE(HoldsFor([&] { return m_program->BackAlone(); }, 1000));
    EXPECT_TRUE(WaitUntil([&] { return s_session->Grab(m_program->Container()) == before; }, 2000))
        << "the container does not show what it showed before the capture";
}

// The user moved the window away from where the desktop first put it; after a capture it is
// where the user left it, after a short click and after a held drag alike. On Wayland the window
// itself becomes the frozen desktop (full screen), and leaving full screen the compositor puts it
// back where it was.
class WaylandDesktopWindowPlace : public WaylandDesktopCapture {
protected:
    const QPoint m_place{440, 130};

    void SetUp() override {
        WaylandDesktopCapture::SetUp();
        if (!HasFatalFailure()) {
            ASSERT_TRUE(m_program->MoveMainWindowTo(m_place)) << "sway did not move the window";
        }
    }

    void ExpectTheWindowBackInItsPlace() {
        ASSERT_TRUE(WaitUntil([&] { return m_program->BackAlone(); }, 5000))
            << "the main window did not come back alone; " << m_program->Describe();
        const QRect back = m_program->MainWindow()->rect;
        EXPECT_EQ(back.topLeft(), m_place) << "back at " << back.x() << "," << back.y();
    }
};

class WaylandDesktopPlaceAfterADrag : public WaylandDesktopWindowPlace {};

TEST_P(WaylandDesktopPlaceAfterADrag, TheWindowComesBackWhereTheUserLeftIt) {
    ASSERT_TRUE(PressAndWaitForCapture());
    ASSERT_TRUE(s_session->DragPointer(m_program->CaptureButton(), kReleasePoint));
    ReleaseEndsTheCapture(); // whether the release ends it is the first test's business
    ExpectTheWindowBackInItsPlace();
}

class WaylandDesktopPlaceAfterAClick : public WaylandDesktopWindowPlace {};

TEST_P(WaylandDesktopPlaceAfterAClick, TheWindowComesBackWhereTheUserLeftIt) {
    ClickCaptureButton();
    QThread::msleep(1000); // the fade and the screenshot
    ExpectTheWindowBackInItsPlace();
}

INSTANTIATE_TEST_SUITE_P(
    Programs, WaylandDesktopCapture,
    ::testing::Values(ProgramSetup{"Wayland", "wayland"},
                      // Qt's X11 platform on Xwayland, as a user without qt6-wayland runs it.
                      ProgramSetup{"Xwayland", "xcb"}),
    SetupName);
INSTANTIATE_TEST_SUITE_P(Programs, WaylandDesktopDrag,
                         ::testing::Values(ProgramSetup{"Wayland", "wayland"},
                                           ProgramSetup{"Xwayland", "xcb"}),
                         SetupName);
INSTANTIATE_TEST_SUITE_P(Programs, WaylandDesktopPlaceAfterADrag,
                         ::testing::Values(ProgramSetup{"Wayland", "wayland"},
                                           ProgramSetup{"Xwayland", "xcb"}),
                         SetupName);
INSTANTIATE_TEST_SUITE_P(Programs, WaylandDesktopPlaceAfterAClick,
                         ::testing::Values(ProgramSetup{"Wayland", "wayland"},
                                           ProgramSetup{"Xwayland", "xcb"}),
                         SetupName);

// A portal that never answers (its process stopped): the user sees that the program waits,
// Esc gives the window back at once, and without Esc the window comes back at one deadline and
// stays.
class WaylandDesktopStalledPortal : public ProgramInSessionTest<SessionPortal::Full> {
protected:
    void SetUp() override {
        ProgramInSessionTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(::kill(static_cast<pid_t>(s_session->PortalPid()), SIGSTOP), 0);
        m_stopped = true;
    }

    void TearDown() override {
        if (m_stopped) {
            ::kill(static_cast<pid_t>(s_session->PortalPid()), SIGCONT);
        }
        ProgramInSessionTest::TearDown();
    }

    void ClickCaptureButton() {
        m_callsBefore = s_session->PortalCalls(QStringLiteral("Screenshot"));
        ProgramInSessionTest::ClickCaptureButton();
    }

    // Whether the click asked the (stopped) portal for a screenshot: the capture began.
    ::testing::AssertionResult AskedForScreenshot() {
        if (WaitUntil(
                [&] {
                    return s_session->PortalCalls(QStringLiteral("Screenshot")) > m_callsBefore;
                },
                5000)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "the click asked the portal for no screenshot; " << m_program->Describe();
    }

    bool m_stopped = false;
    int m_callsBefore = 0;
};

TEST_P(WaylandDesktopStalledPortal, EscapeGivesTheWindowBackAtOnce) {
    ClickCaptureButton();
    ASSERT_TRUE(AskedForScreenshot());
    QThread::msleep(2000);
    EXPECT_TRUE(m_program->ShowsAnything())
        << "2 s into the wait nothing of the program is on the screen; " << m_program->Describe();
    ASSERT_TRUE(s_session->Key(QStringLiteral("Escape")));
    EXPECT_TRUE(WaitUntil([&] { return m_program->BackAlone(); }, 2000))
        << "Esc did not give the window back; " << m_program->Describe();
}

// The screenshot is allowed its time (30 s). All the while the user sees the program; at the
// deadline the window is back alone and stays so, with no second wait on the same portal.
TEST_P(WaylandDesktopStalledPortal, TheWindowComesBackAtTheDeadlineAndStays) {
    ClickCaptureButton();
    ASSERT_TRUE(AskedForScreenshot());

    QElapsedTimer sinceClick;
    sinceClick.start();
    std::string nothingShown;
    qint64 aloneSince = -1;
    bool settled = false;
    while (!settled && sinceClick.elapsed() < 45000) {
        if (m_program->BackAlone()) {
            aloneSince = aloneSince < 0 ? sinceClick.elapsed() : aloneSince;
            settled = sinceClick.elapsed() - aloneSince >= 3000;
        } else {
            aloneSince = -1;
            // The window fades out (500 ms), and a portal that answers at once never needs the
            // notice (it shows 400 ms later): from then on something must say that we wait.
            if (nothingShown.empty() && sinceClick.elapsed() > 1500 &&
                !m_program->ShowsAnything()) {
                nothingShown = std::to_string(sinceClick.elapsed()) + " ms after the click; " +
                               m_program->Describe();
            }
        }
        QThread::msleep(200);
    }
    EXPECT_TRUE(settled) << "45 s after the click the window was not back alone for good; "
                         << m_program->Describe();
    EXPECT_EQ(nothingShown, "") << "nothing of the program was on the screen while it waited";
}

INSTANTIATE_TEST_SUITE_P(Programs, WaylandDesktopStalledPortal,
                         ::testing::Values(ProgramSetup{"Wayland", "wayland"}), SetupName);

} // namespace
} // namespace korvell::test
