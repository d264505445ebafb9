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
};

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
