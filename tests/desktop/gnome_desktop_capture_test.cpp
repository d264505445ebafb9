// The main window's capture on a real GNOME desktop: the real program in a headless GNOME Shell
// session with the real desktop portal (xdg-desktop-portal-gnome), natively on Wayland, every
// press, move and key going through mutter's remote desktop, the windows seen through the shell's
// probe and what the monitor shows through the shell's own screenshot. The desktop's background
// names every pixel's place, so the container's copy must match the background around the pointer
// exactly.
//
// GNOME Shell draws a full-screen window over black: the main window fades out and stays blank in
// its place while the portal's screenshot is taken, then goes full screen with the picture.

#include "gnome/gnome_desktop_test.h"
#include "gnome/main_window_in_gnome.h"
#include "gnome/pictures_watch.h"

#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace korvell::test {
namespace {

// Where the held drags end: the whole copied area (590 x 66 around it) on the background.
const QPoint kReleasePoint(960, 700);
const QPoint kOtherPoint(330, 650);

// A mark laid on the desktop before the press and taken away once the portal has written the
// desktop's picture: the frozen desktop still shows it, a window that still lets the live desktop
// through does not. Clear of the main window's places and of the copied areas.
const QRect kMarkArea(60, 560, 48, 48);
constexpr QRgb kMarkColour = 0xff00ff;

bool ShowsMark(const QImage& shot) {
    if (shot.isNull()) {
        return false;
    }
    for (const QPoint probe : {kMarkArea.topLeft(), kMarkArea.center(), kMarkArea.bottomRight()}) {
        if ((shot.pixel(probe) & 0xffffff) != kMarkColour) {
            return false;
        }
    }
    return true;
}

// What the desktop itself showed below the top bar, as a picture of the monitor shows it: the
// mark's place as the background holds it, the top bar left out (it is the shell's, not ours).
BackgroundDifference DifferenceBelowTheTopBar(QImage shot) {
    if (shot.size() != QSize(kGnomeWidth, kGnomeHeight)) {
        BackgroundDifference wrong;
        wrong.pixels = -1;
        return wrong;
    }
    for (int y = kMarkArea.top(); y <= kMarkArea.bottom(); ++y) {
        for (int x = kMarkArea.left(); x <= kMarkArea.right(); ++x) {
            shot.setPixel(x, y, DesktopPixel(x, y));
        }
    }
    const QRect below(0, kGnomeTopBarHeight, kGnomeWidth, kGnomeHeight - kGnomeTopBarHeight);
    return DifferenceFromBackground(shot.copy(below), below.topLeft());
}

class GnomeDesktopCapture : public GnomeDesktopTest {
protected:
    void SetUp() override {
        GnomeDesktopTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_program = std::make_unique<MainWindowInGnome>(*s_session);
        ASSERT_TRUE(m_program->WaitForMainWindow())
            << "the main window never showed; " << Describe() << "\n"
            << m_program->Log().toStdString();
    }

    void TearDown() override {
        if (HasFailure() && m_program) {
            std::cerr << m_program->Describe() << "\nthe program's log:\n"
                      << m_program->Log().toStdString() << '\n';
        }
        GnomeDesktopTest::TearDown();
        m_program.reset();
    }

    // Presses on cmdScreen and holds the button until the window shows the frozen desktop: it
    // covers the monitor, the portal has written the desktop's picture, and the monitor shows the
    // mark that the live desktop no longer has. What the monitor showed then in `shown`.
    ::testing::AssertionResult PressAndHoldUntilFrozen(QImage* shown = nullptr) {
        if (!s_session->Mark(kMarkArea, kMarkColour) ||
            !WaitUntil([] { return ShowsMark(s_session->Screenshot()); }, 5000)) {
            return ::testing::AssertionFailure() << "the shell did not lay the mark";
        }
        PicturesWatch pictures(*s_session);
        if (!s_session->PressAt(m_program->CaptureButton())) {
            return ::testing::AssertionFailure() << "the shell took no input";
        }
        const bool taken = WaitUntil([&] { return pictures.Written() > 0; }, 15000);
        s_session->Mark({}, 0);
        if (!taken) {
            return ::testing::AssertionFailure()
                   << "the portal wrote no picture within 15 s of the press; " << Describe();
        }
        QImage shot;
        if (!WaitUntil(
                [&] {
                    shot = s_session->Screenshot();
                    return m_program->FullScreen() && ShowsMark(shot);
                },
                5000)) {
            const QString saved = s_session->Folder() + QStringLiteral("/logs/not-frozen.png");
            shot.save(saved);
            return ::testing::AssertionFailure()
                   << "5 s after the portal's picture the window does not show the frozen "
                      "desktop; "
                   << m_program->Describe() << "; the screen: " << saved.toStdString()
                   << "; the portal's picture: "
                   << pictures.Kept().join(QStringLiteral(", ")).toStdString();
        }
        if (shown != nullptr) {
            *shown = shot;
        }
        m_portalPicture = QImage(pictures.Kept().value(0)).convertToFormat(QImage::Format_RGB32);
        m_pressedAt = m_program->CaptureButton();
        return ::testing::AssertionSuccess();
    }

    // Releases the button and reports whether the capture ended there: the main window back
    // alone. Where it did not, Esc ends it so the case can go on.
    ::testing::AssertionResult ReleaseEndsTheCapture() {
        s_session->ReleaseButton();
        if (WaitUntil([&] { return m_program->BackAlone(); }, 5000)) {
            return ::testing::AssertionSuccess();
        }
        const std::string shown = m_program->Describe();
        s_session->Key(kKeyEscape);
        WaitUntil([&] { return m_program->BackAlone(); }, 3000);
        return ::testing::AssertionFailure()
               << "5 s after the release the main window is not back alone; " << shown;
    }

    // What the container shows on the monitor.
    QImage ContainerShown() const { return s_session->Screenshot().copy(m_program->Container()); }

    std::unique_ptr<MainWindowInGnome> m_program;
    QImage m_portalPicture; // the picture the portal wrote for the last press
    QPoint m_pressedAt;
};

// Press on cmdScreen, move with the button held, release: the release ends the capture, the
// window comes back, and the container shows exactly the background around the release point,
// enlarged.
TEST_F(GnomeDesktopCapture, PressMoveReleaseCopiesTheDesktopAroundTheReleasePoint) {
    ASSERT_TRUE(PressAndHoldUntilFrozen());
    ASSERT_TRUE(s_session->DragPointer(m_pressedAt, kReleasePoint));
    // The capture copies at its own pace (every 100 ms): a hand rests a moment before letting go.
    QThread::msleep(400);

    ASSERT_TRUE(ReleaseEndsTheCapture());
    std::string mismatch;
    WaitUntil(
        [&] {
            mismatch = ContainerMismatch(ContainerShown(), kReleasePoint);
            return mismatch.empty();
        },
        3000);
    EXPECT_EQ(mismatch, "");
}

// While the button is held, the monitor shows the desktop exactly as it was at the press: the
// portal's picture pixel for pixel (with the mark the live desktop no longer has), wherever the
// pointer goes; and that picture holds nothing of the program: no title bar, no border, no faint
// copy of the window.
TEST_F(GnomeDesktopCapture, TheFrozenDesktopIsTheDesktopAsItWas) {
    ASSERT_TRUE(PressAndHoldUntilFrozen());
    ASSERT_FALSE(m_portalPicture.isNull());
    EXPECT_EQ(DifferenceBelowTheTopBar(m_portalPicture).Describe(), "none")
        << "in the portal's picture";
    for (const QPoint pointer : {m_pressedAt, kOtherPoint, kReleasePoint}) {
        SCOPED_TRACE("pointer at " + Where(pointer));
        ASSERT_TRUE(s_session->MovePointer(pointer));
        QImage shown;
        EXPECT_TRUE(WaitUntil(
            [&] {
                shown = s_session->Screenshot();
                return shown == m_portalPicture;
            },
            2000))
            << "the monitor does not show the portal's picture; "
            << DifferenceBelowTheTopBar(shown).Describe();
    }
    ASSERT_TRUE(ReleaseEndsTheCapture());
}

// Esc while the button is still held ends the capture and gives the container back its picture
// from before the press, although the capture's copies went into it meanwhile; the release that
// follows starts nothing new.
TEST_F(GnomeDesktopCapture, EscapeEndsTheCaptureAndKeepsTheContainer) {
    const QImage before = ContainerShown();
    ASSERT_FALSE(before.isNull());

    ASSERT_TRUE(PressAndHoldUntilFrozen());
    ASSERT_TRUE(s_session->DragPointer(m_pressedAt, kOtherPoint));
    QThread::msleep(400); // a few of the capture's copies at that place
    ASSERT_TRUE(s_session->Key(kKeyEscape));
    EXPECT_TRUE(WaitUntil([&] { return m_program->BackAlone(); }, 5000))
        << "Esc did not end the capture; " << m_program->Describe();
    ASSERT_TRUE(s_session->ReleaseButton());
    EXPECT_TRUE(HoldsFor([&] { return m_program->BackAlone(); }, 1000)) << m_program->Describe();
    EXPECT_TRUE(WaitUntil([&] { return ContainerShown() == before; }, 3000))
        << "the container does not show what it showed before the capture";
}

// The picture the portal saves in the user's pictures folder for each capture is the program's to
// delete, after a held drag and after a short click alike.
TEST_F(GnomeDesktopCapture, LeavesNoScreenshotInThePicturesFolder) {
    const QStringList before = s_session->PicturesFiles();
    const int calls = s_session->PortalCalls(QStringLiteral("Screenshot"));

    ASSERT_TRUE(PressAndHoldUntilFrozen());
    ASSERT_TRUE(s_session->DragPointer(m_pressedAt, kReleasePoint));
    ASSERT_TRUE(ReleaseEndsTheCapture());
    {
        PicturesWatch pictures(*s_session);
        ASSERT_TRUE(s_session->Click(m_program->CaptureButton()));
        ASSERT_TRUE(WaitUntil([&] { return pictures.Written() > 0; }, 15000))
            << "the click took no picture; " << m_program->Describe();
    }
    ASSERT_TRUE(
        WaitUntil([&] { return HoldsFor([&] { return m_program->BackAlone(); }, 1000); }, 10000))
        << m_program->Describe();

    EXPECT_EQ(s_session->PortalCalls(QStringLiteral("Screenshot")), calls + 2);
    EXPECT_TRUE(WaitUntil([&] { return s_session->PicturesFiles() == before; }, 3000))
        << "in ~/Pictures: " << s_session->PicturesFiles().join(QLatin1String(", ")).toStdString();
}

// The user moved the window away from where the shell first put it; after a short click on the
// capture button it is where the user left it (a client cannot place its window on GNOME).
class GnomeDesktopWindowPlace : public GnomeDesktopCapture {
protected:
    const QPoint m_place{480, 120};

    void SetUp() override {
        GnomeDesktopCapture::SetUp();
        if (!HasFatalFailure()) {
            ASSERT_TRUE(m_program->MoveTo(m_place))
                << "the shell did not move the window; " << m_program->Describe();
            ASSERT_TRUE(WaitUntil([&] { return m_program->BackAlone(); }, 3000))
                << m_program->Describe();
        }
    }

    void ExpectTheWindowBackInItsPlace() {
        ASSERT_TRUE(WaitUntil([&] { return m_program->BackAlone(); }, 5000))
            << "the main window did not come back alone; " << m_program->Describe();
        EXPECT_TRUE(
            HoldsFor([&] { return m_program->MainWindow()->frame.topLeft() == m_place; }, 1000))
            << "back at " << Where(m_program->MainWindow()->frame.topLeft()) << ", left at "
            << Where(m_place);
    }
};

TEST_F(GnomeDesktopWindowPlace, AfterAHeldDrag) {
    ASSERT_TRUE(PressAndHoldUntilFrozen());
    ASSERT_TRUE(s_session->DragPointer(m_pressedAt, kReleasePoint));
    ASSERT_TRUE(ReleaseEndsTheCapture());
    ExpectTheWindowBackInItsPlace();
}

TEST_F(GnomeDesktopWindowPlace, AfterAShortClick) {
    PicturesWatch pictures(*s_session);
    ASSERT_TRUE(s_session->Click(m_program->CaptureButton()));
    // The fade and the screenshot; then the window comes back.
    ASSERT_TRUE(WaitUntil([&] { return pictures.Written() > 0; }, 15000))
        << "the click took no picture; " << m_program->Describe();
    ExpectTheWindowBackInItsPlace();
}

} // namespace
} // namespace korvell::test
