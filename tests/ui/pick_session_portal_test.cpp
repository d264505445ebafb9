// The pick from anywhere where the desktop is taken as one picture through the desktop portal (a
// fake one on a private bus, with the real portal source): the windows go up clear before the
// picture is asked for, and every answer of the desktop leads where the user expects.

#include "fake_portal.h"
#include "platform/portal/portal_screen_source.h"
#include "temp_folder.h"
#include "ui/capture/capture_wait_notice.h"
#include "ui/pick/pick_overlay.h"
#include "ui/pick/pick_session.h"
#include "wait_for.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace korvell::test {
namespace {

using namespace std::chrono_literals;

class PickSessionPortalTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!portal.Running()) {
            GTEST_SKIP() << "no private D-Bus bus: " << portal.Problem().toStdString();
        }
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        shot = QImage(desktop.size(), QImage::Format_RGB32);
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                shot.setPixel(x, y, qRgb(x & 255, y & 255, (x >> 8) | ((y >> 8) << 4)));
            }
        }
        portal.picturePath = QString::fromStdString(folder / "shot.png");
        ASSERT_TRUE(shot.save(portal.picturePath));
        source = CreatePortalScreenSource(portal.Address());
        source->SetTimeout(300ms);
    }

    // `desktop`: where a clear full-screen window shows the desktop beneath (GNOME, KDE) unless
    // told otherwise.
    std::unique_ptr<PickSession> NewSession(DesktopKind desktop = {DesktopKind::Display::Wayland,
                                                                   true}) {
        auto session = std::make_unique<PickSession>(*source, 3, desktop);
        picked = std::make_unique<QSignalSpy>(session.get(), &PickSession::Picked);
        cancelled = std::make_unique<QSignalSpy>(session.get(), &PickSession::Cancelled);
        failed = std::make_unique<QSignalSpy>(session.get(), &PickSession::Failed);
        return session;
    }
    bool Ended() const { return picked->count() + cancelled->count() + failed->count() > 0; }

    FakePortal portal;
    TempFolder folder;
    QImage shot;
    std::unique_ptr<PortalScreenSource> source;
    std::unique_ptr<QSignalSpy> picked;
    std::unique_ptr<QSignalSpy> cancelled;
    std::unique_ptr<QSignalSpy> failed;
};

// The picture is taken through the pick's own windows, clear and without a cursor (a desktop
// that draws the pointer's cursor into its pictures then draws none), and a key pressed before
// it came picks as soon as it is in.
TEST_F(PickSessionPortalTest, TheWindowsAreUpClearBeforeThePictureAndEnterPicksOnceItIsIn) {
    const auto session = NewSession();
    session->Start();
    ASSERT_EQ(session->Overlays().size(), 1u);
    PickOverlay* overlay = session->Overlays().front();
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(portal.screenshotCalls, 0) << "asked before the windows were on the display";
    EXPECT_EQ(overlay->windowTitle(), QStringLiteral("Korvell Color Picker"))
        << "a task switcher says there is something to pick from before there is";
    // A cursor that draws nothing.
    ASSERT_EQ(overlay->cursor().shape(), Qt::BitmapCursor);
    const QImage cursor = overlay->cursor().pixmap().toImage();
    EXPECT_FALSE(cursor.isNull());
    for (int y = 0; y < cursor.height(); ++y) {
        for (int x = 0; x < cursor.width(); ++x) {
            EXPECT_EQ(qAlpha(cursor.pixel(x, y)), 0) << x << "," << y;
        }
    }
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TranslucentBackground));
    QImage drawn(overlay->size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::red);
    overlay->render(&drawn);
    EXPECT_EQ(drawn.pixel(10, 10), qRgba(0, 0, 0, 0)) << "the desktop does not show through";

    QTest::mouseMove(overlay->windowHandle(), QPoint(321, 123));
    QTest::keyClick(overlay->windowHandle(), Qt::Key_Return);
    EXPECT_FALSE(Ended()) << "picked before there was a picture";
    ASSERT_TRUE(WaitFor([&] { return Ended(); }));
    EXPECT_EQ(portal.screenshotCalls, 1);
    ASSERT_EQ(picked->count(), 1);
    EXPECT_EQ(picked->at(0).at(0).toString(), session->CodeOf(QColor(shot.pixel(321, 123))));
}

// Once the picture is in, the windows show it pixel for pixel with the crosshair, and a click
// picks the pixel under it. Where a full-screen window is drawn over black (sway, GNOME), the
// windows are set up meanwhile but draw nothing until the picture is in (a Wayland window that
// has drawn nothing is not on the display); on an X server they go up with the picture.
TEST_F(PickSessionPortalTest, ThePictureShowsPixelForPixelAndAClickPicksUnderIt) {
    const struct {
        const char* name;
        DesktopKind desktop;
        bool windowsBefore;
        bool drawnBefore;
    } cases[] = {
        {"shows beneath", {DesktopKind::Display::Wayland, true}, true, true},
        {"over black", {DesktopKind::Display::Wayland, false}, true, false},
        {"Xwayland", {DesktopKind::Display::Xwayland, false}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto session = NewSession(c.desktop);
        session->Start();
        ASSERT_EQ(!session->Overlays().empty(), c.windowsBefore);
        if (c.windowsBefore) {
            EXPECT_EQ(session->Overlays().front()->updatesEnabled(), c.drawnBefore);
        }
        ASSERT_TRUE(WaitFor([&] { return !session->Frozen().Picture().isNull(); }));
        PickOverlay* overlay = session->Overlays().front();
        EXPECT_EQ(overlay->cursor().shape(), Qt::CrossCursor);
        EXPECT_EQ(overlay->windowTitle(), QStringLiteral("Pick a Color"));
        EXPECT_EQ(overlay->Desktop().convertToFormat(QImage::Format_RGB32), shot);
        QTest::mouseMove(overlay->windowHandle(), QPoint(5, 590));
        QTest::mouseClick(overlay->windowHandle(), Qt::LeftButton, {}, QPoint(5, 590));
        ASSERT_EQ(picked->count(), 1);
        EXPECT_EQ(picked->at(0).at(0).toString(), session->CodeOf(QColor(shot.pixel(5, 590))));
        EXPECT_TRUE(WaitFor([&] { return session->Overlays().empty(); }));
    }
}

// One policy for the desktop's answers: no picture (refused, failed, unreadable, not offered)
// asks the desktop's own colour picker, whose answer ends the pick; a desktop with neither says
// the screen cannot be read, and one that does not answer says so.
TEST_F(PickSessionPortalTest, EveryAnswerOfTheDesktopEndsThePickAsTheUserExpects) {
    using Shot = FakePortal::ScreenshotAnswer;
    using Pick = FakePortal::PickAnswer;
    enum class End { Picked, Cancelled, Unreadable, NoAnswer };
    struct Case {
        const char* name;
        Shot shot;
        Pick pick;
        End end;
    };
    const Case cases[] = {
        {"refused, then a colour", Shot::Cancelled, Pick::Colour, End::Picked},
        {"failed, then a colour", Shot::Failed, Pick::Colour, End::Picked},
        {"no picture, then a colour", Shot::NoPicture, Pick::Colour, End::Picked},
        {"not offered, then a colour", Shot::NotOffered, Pick::Colour, End::Picked},
        {"refused, then refused", Shot::Failed, Pick::Cancelled, End::Cancelled},
        {"refused, no picker", Shot::Failed, Pick::NotOffered, End::Unreadable},
        {"refused, a picker out of range", Shot::Failed, Pick::OutOfRange, End::Unreadable},
        {"silent", Shot::Silent, Pick::Colour, End::NoAnswer},
        {"refused, then a silent picker", Shot::Failed, Pick::Silent, End::NoAnswer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        portal.screenshot = c.shot;
        portal.pick = c.pick;
        portal.colour = QColor(10, 20, 30);
        source->SetTimeout(c.pick == Pick::Silent ? 30ms : 300ms);
        const auto session = NewSession();
        session->Start();
        ASSERT_TRUE(WaitFor([&] { return Ended(); }, 10000));
        EXPECT_TRUE(WaitFor([&] { return session->Overlays().empty(); }));
        switch (c.end) {
        case End::Picked:
            ASSERT_EQ(picked->count(), 1);
            EXPECT_EQ(picked->at(0).at(0).toString(), QStringLiteral("#0A141E"));
            break;
        case End::Cancelled:
            EXPECT_EQ(cancelled->count(), 1);
            break;
        case End::Unreadable:
            ASSERT_EQ(failed->count(), 1);
            EXPECT_EQ(failed->at(0).at(0).toString(),
                      QStringLiteral("The screen cannot be read on this desktop."));
            break;
        case End::NoAnswer:
            ASSERT_EQ(failed->count(), 1);
            EXPECT_EQ(failed->at(0).at(0).toString(),
                      QStringLiteral("The desktop did not share the screen in time."));
            break;
        }
    }
}

// A desktop that takes its time: a notice says so, and its Cancel (or Escape on the pick's
// windows) ends the pick as cancelled at once.
TEST_F(PickSessionPortalTest, WhileTheDesktopTakesItsTimeANoticeOffersCancel) {
    portal.screenshot = FakePortal::ScreenshotAnswer::Stalled;
    source->SetTimeout(20s);
    const auto notice = [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<CaptureWaitNotice*>(window);
                shown != nullptr && shown->isVisible()) {
                return shown;
            }
        }
        return static_cast<CaptureWaitNotice*>(nullptr);
    };
    {
        const auto session = NewSession();
        session->Start();
        ASSERT_TRUE(WaitFor([&] { return notice() != nullptr; }));
        notice()->findChild<QPushButton*>(QStringLiteral("CaptureWaitCancel"))->click();
        EXPECT_EQ(cancelled->count(), 1);
        EXPECT_TRUE(WaitFor([&] { return notice() == nullptr && session->Overlays().empty(); }));
    }
    {
        const auto session = NewSession();
        session->Start();
        ASSERT_TRUE(WaitFor([&] { return portal.screenshotCalls == 2; }));
        QTest::keyClick(session->Overlays().front()->windowHandle(), Qt::Key_Escape);
        EXPECT_EQ(cancelled->count(), 1);
    }
}

} // namespace
} // namespace korvell::test
