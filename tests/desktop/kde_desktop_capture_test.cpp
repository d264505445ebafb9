// The main window's capture on KDE Plasma: the real program (Qt's Wayland platform) in a KWin 5.27
// session with the real desktop portal and its KDE backend, every press, move and key going
// through KWin, the windows seen through KWin scripts and what they show through KWin's own
// screenshot interface. The background names every pixel's place, so the frozen desktop and the
// container's copy must match it exactly.
//
// On KWin the main window itself becomes the frozen desktop: it fades out, goes full screen
// (KWin then draws no title bar, border or shadow), the desktop's picture is taken through it, and
// it shows the picture while the press on the capture button is held. The program is installed
// (the picture is KWin's own), and runs on Wayland or as an X program on KWin's Xwayland.

#include "kde/kde_program.h"

#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace korvell::test {
namespace {

// Where the drags end: clear of the main window's first place, with the whole copied area on the
// output.
const QPoint kReleasePoint(960, 700);
const QPoint kOtherPoint(330, 690);

// The program on Wayland, or on KWin's Xwayland (Qt's xcb platform, the parameter): one session
// for all the cases of each.
class KdeDesktopCapture : public ::testing::TestWithParam<bool> {
protected:
    static void TearDownTestSuite() { s_session.reset(); }

    void SetUp() override {
        if (!s_session) {
            KdeSessionOptions options;
            options.xwayland = GetParam();
            s_session = std::make_unique<KdeSession>(options);
        }
        ASSERT_TRUE(s_session->Running()) << s_session->Problem().toStdString();
        ASSERT_TRUE(s_session->MovePointer(QPoint(kKdeOutputWidth - 1, kKdeOutputHeight - 1)));
        m_program = std::make_unique<ProgramInKde>(*s_session);
        ASSERT_TRUE(m_program->WaitForMainWindow().has_value())
            << "the main window never showed; " << m_program->Describe() << "\n"
            << m_program->Log().toStdString();
    }

    void TearDown() override {
        s_session->ReleaseButton(); // a failed case may leave the button down
        m_program.reset();
    }

    // Presses on cmdScreen and waits until the main window shows the frozen desktop.
    ::testing::AssertionResult PressAndWaitForFrozenDesktop() {
        m_pressedAt = m_program->CaptureButton();
        if (!s_session->MovePointer(m_pressedAt) || !s_session->PressButton()) {
            return ::testing::AssertionFailure() << "KWin took no input";
        }
        if (!WaitUntil([&] { return m_program->ShowsFrozenDesktop(); }, 15000)) {
            return ::testing::AssertionFailure()
                   << "15 s after the press on cmdScreen the main window does not show the frozen "
                      "desktop; "
                   << m_program->Describe() << "\n"
                   << m_program->Log().toStdString();
        }
        return ::testing::AssertionSuccess();
    }

    // Releases the button and reports whether the capture ended there: the main window back
    // alone. Where it did not, Esc ends it so the test can go on.
    ::testing::AssertionResult ReleaseEndsTheCapture() {
        s_session->ReleaseButton();
        if (WaitUntil([&] { return m_program->BackAlone(); }, 5000)) {
            return ::testing::AssertionSuccess();
        }
        const std::string shown = m_program->Describe();
        s_session->Key(kEscapeKey);
        WaitUntil([&] { return m_program->BackAlone(); }, 5000);
        return ::testing::AssertionFailure()
               << "5 s after the release the main window is not back alone; " << shown;
    }

    // A press and release on cmdScreen without moving; true once the capture it began has asked
    // for its picture.
    ::testing::AssertionResult ClickCaptureButtonAndWaitForScreenshot() {
        const int calls = s_session->ScreenshotCalls();
        if (!s_session->MovePointer(m_program->CaptureButton()) || !s_session->PressButton()) {
            return ::testing::AssertionFailure() << "KWin took no input";
        }
        QThread::msleep(60);
        if (!s_session->ReleaseButton()) {
            return ::testing::AssertionFailure() << "KWin took no input";
        }
        if (!WaitUntil([&] { return s_session->ScreenshotCalls() > calls; }, 10000)) {
            return ::testing::AssertionFailure()
                   << "the click asked for no picture; " << m_program->Describe();
        }
        return ::testing::AssertionSuccess();
    }

    static inline std::unique_ptr<KdeSession> s_session;
    std::unique_ptr<ProgramInKde> m_program;
    QPoint m_pressedAt;
};

// Press on cmdScreen, move with the button held, release: the release ends the capture, the
// window comes back as it was, and the container shows exactly the background around the release
// point, enlarged.
TEST_P(KdeDesktopCapture, PressMoveReleaseCopiesTheDesktopAroundTheReleasePoint) {
    ASSERT_TRUE(PressAndWaitForFrozenDesktop());
    ASSERT_TRUE(s_session->DragPointer(m_pressedAt, kReleasePoint));
    // The capture copies at its own pace (every 100 ms): a hand rests a moment before letting go.
    QThread::msleep(400);

    ASSERT_TRUE(ReleaseEndsTheCapture());
    std::string mismatch;
    WaitUntil(
        [&] {
            mismatch = ContainerMismatch(s_session->Grab(m_program->Container()), kReleasePoint);
            return mismatch.empty();
        },
        3000);
    EXPECT_EQ(mismatch, "");
}

// While the button is held, the main window shows the desktop exactly as it was before the
// press: the background pixel for pixel over the whole output, drawn by the window itself (not
// seen through it), with nothing of the program (its title bar, border or shadow) and no cursor
// in it, wherever the pointer goes.
TEST_P(KdeDesktopCapture, TheFrozenDesktopIsTheDesktopAsItWas) {
    ASSERT_TRUE(PressAndWaitForFrozenDesktop());
    const QRect output(0, 0, kKdeOutputWidth, kKdeOutputHeight);
    for (const QPoint pointer : {m_pressedAt, kOtherPoint, kReleasePoint}) {
        SCOPED_TRACE("pointer at " + std::to_string(pointer.x()) + "," +
                     std::to_string(pointer.y()));
        ASSERT_TRUE(s_session->MovePointer(pointer));
        QImage own;
        ASSERT_TRUE(m_program->ShowsFrozenDesktop(&own)) << m_program->Describe();
        EXPECT_EQ(DifferenceFromBackground(own, QPoint()).Describe(), "none")
            << "in the window's own picture";
        EXPECT_EQ(DifferenceFromBackground(s_session->Grab(output), QPoint()).Describe(), "none")
            << "on the output";
    }
    ASSERT_TRUE(ReleaseEndsTheCapture());
}

// The user moved the window away from where KWin first put it; after a capture it is where the
// user left it, after a held drag and after a short click alike: leaving full screen, KWin puts
// it back.
TEST_P(KdeDesktopCapture, TheWindowComesBackWhereTheUserLeftIt) {
    enum class Capture { HeldDrag, ShortClick };
    struct Case {
        const char* name;
        Capture capture;
        QPoint place;
    };
    for (const Case& c : {Case{"held drag", Capture::HeldDrag, QPoint(440, 130)},
                          Case{"short click", Capture::ShortClick, QPoint(90, 40)}}) {
        SCOPED_TRACE(c.name);
        const std::optional<KdeWindow> before = m_program->MainWindow();
        ASSERT_TRUE(before.has_value());
        ASSERT_TRUE(s_session->MoveWindow(before->id, c.place)) << m_program->Describe();
        ASSERT_TRUE(WaitUntil(
            [&] {
                const std::optional<KdeWindow> main = m_program->MainWindow();
                return main && main->rect.topLeft() == c.place &&
                       ProgramInKde::InItsPlace(*s_session, *main);
            },
            5000))
            << m_program->Describe();
        const KdeWindow moved = *m_program->MainWindow();

        if (c.capture == Capture::HeldDrag) {
            ASSERT_TRUE(PressAndWaitForFrozenDesktop());
            ASSERT_TRUE(s_session->DragPointer(m_pressedAt, kReleasePoint));
            ASSERT_TRUE(ReleaseEndsTheCapture());
        } else {
            ASSERT_TRUE(ClickCaptureButtonAndWaitForScreenshot());
            // The capture began, so the window leaves its place for a moment; it comes back and
            // stays.
            EXPECT_TRUE(WaitUntil(
                [&] { return HoldsFor([&] { return m_program->BackAlone(); }, 1000); }, 10000))
                << "after a short click the main window is not back alone; "
                << m_program->Describe();
        }
        EXPECT_TRUE(WaitUntil(
            [&] {
                const std::optional<KdeWindow> back = m_program->MainWindow();
                return back && back->rect == moved.rect && back->client == moved.client;
            },
            3000))
            << "left at " << moved.rect.x() << "," << moved.rect.y() << "; "
            << m_program->Describe();
    }
}

// Esc while the button is still held ends the capture and gives the container back its picture
// from before the press, although the capture's copies went into it meanwhile; the release that
// follows starts nothing new.
TEST_P(KdeDesktopCapture, EscapeEndsTheCaptureAndKeepsTheContainer) {
    const QImage before = s_session->Grab(m_program->Container());
    ASSERT_FALSE(before.isNull());

    ASSERT_TRUE(PressAndWaitForFrozenDesktop());
    ASSERT_TRUE(s_session->DragPointer(m_pressedAt, kOtherPoint));
    QThread::msleep(400); // a few of the capture's copies at that place
    ASSERT_TRUE(s_session->Key(kEscapeKey));
    EXPECT_TRUE(WaitUntil([&] { return m_program->BackAlone(); }, 5000))
        << "Esc did not end the capture; " << m_program->Describe();
    ASSERT_TRUE(s_session->ReleaseButton());
    EXPECT_TRUE(HoldsFor([&] { return m_program->BackAlone(); }, 1000)) << m_program->Describe();
    EXPECT_TRUE(WaitUntil([&] { return s_session->Grab(m_program->Container()) == before; }, 3000))
        << "the container does not show what it showed before the capture";
}

// The picture the portal saved in the user's pictures folder for each capture is the program's
// to delete (KWin's own picture is no file at all), whether the capture ended at a release after
// a drag or at once after a short click.
TEST_P(KdeDesktopCapture, LeavesNoScreenshotInThePicturesFolder) {
    const QStringList before = s_session->PicturesLeft();
    const int calls = s_session->ScreenshotCalls();

    ASSERT_TRUE(PressAndWaitForFrozenDesktop());
    ASSERT_TRUE(s_session->DragPointer(m_pressedAt, kReleasePoint));
    ASSERT_TRUE(ReleaseEndsTheCapture());
    ASSERT_TRUE(ClickCaptureButtonAndWaitForScreenshot());
    ASSERT_TRUE(
        WaitUntil([&] { return HoldsFor([&] { return m_program->BackAlone(); }, 1000); }, 10000))
        << m_program->Describe();

    EXPECT_EQ(s_session->ScreenshotCalls(), calls + 2);
    QStringList added;
    EXPECT_TRUE(WaitUntil(
        [&] {
            added.clear();
            for (const QString& name : s_session->PicturesLeft()) {
                if (!before.contains(name)) {
                    added << name;
                }
            }
            return added.isEmpty();
        },
        3000))
        << "left in ~/Pictures: " << added.join(QLatin1String(", ")).toStdString();
}

// One suite each, one after the other: one session at a time.
INSTANTIATE_TEST_SUITE_P(Wayland, KdeDesktopCapture, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Xwayland, KdeDesktopCapture, ::testing::Values(true));

} // namespace
} // namespace korvell::test
