#include "fake_screen_source.h"
#include "ui/pick/pick_overlay.h"
#include "ui/pick/pick_session.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace korvell {
namespace {

// A desktop the size of the offscreen display, whose every pixel is distinct.
QImage NumberedDesktop() {
    QImage image(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x & 255, y & 255, (x >> 8) | ((y >> 8) << 4)));
        }
    }
    return image;
}

// The frozen desktop's windows are up before the read that started with the program is waited
// for, drawing nothing until its picture is in; the pick point is under the pointer at once, so
// an Enter before the event loop has turned picks the right pixel.
TEST(PickSessionTest, TheWindowsAreUpBeforeTheEarlyReadAndDrawItsPicture) {
    const QImage desktop = NumberedDesktop();
    FakeScreenSource screen(desktop);
    screen.SetPointer({123, 456});
    PickSession session(screen, 3);
    int upAtRead = 0;
    const QImage early = desktop.copy();
    session.Start([&] {
        for (PickOverlay* overlay : session.Overlays()) {
            ++upAtRead;
            EXPECT_TRUE(overlay->isVisible());
            EXPECT_FALSE(overlay->updatesEnabled()) << "drawing before the picture is in";
        }
        return early;
    });
    EXPECT_EQ(upAtRead, 1);
    ASSERT_EQ(session.Overlays().size(), 1u);
    PickOverlay* overlay = session.Overlays().front();
    EXPECT_TRUE(overlay->updatesEnabled());
    EXPECT_EQ(overlay->Desktop().constBits(), early.constBits()) << "not the early picture";
    EXPECT_EQ(screen.CopyCount(), 0) << "the screen was read again";

    QSignalSpy picked(&session, &PickSession::Picked);
    QTest::keyClick(overlay->windowHandle(), Qt::Key_Return);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked[0][0].toString(), session.CodeOf(QColor(desktop.pixel(123, 456))));
}

// An early read that gave nothing: the screen is read through the windows already up; where
// that fails too, the windows go and the session says the screen cannot be read.
TEST(PickSessionTest, AnEarlyReadThatGaveNothingIsReadAgain) {
    const QImage desktop = NumberedDesktop();
    FakeScreenSource screen(desktop);
    PickSession session(screen, 3);
    session.Start([] { return QImage(); });
    EXPECT_EQ(screen.CopyCount(), 1);
    ASSERT_EQ(session.Overlays().size(), 1u);
    EXPECT_EQ(session.Overlays().front()->Desktop().pixel(799, 599), desktop.pixel(799, 599));

    FakeScreenSource refusing(desktop);
    refusing.SetRefuseCopies(true);
    PickSession failing(refusing, 3);
    QSignalSpy failed(&failing, &PickSession::Failed);
    failing.Start([] { return QImage(); });
    EXPECT_EQ(failed.count(), 1);
    EXPECT_TRUE(failing.Overlays().empty());
}

// A click picks on its release, with the windows still up, so that the release does not reach
// whatever lies beneath (a desktop button that acts on release); a release whose press went
// elsewhere (the shortcut's click that started the pick) picks nothing, and a right click cancels.
TEST(PickSessionTest, AClickPicksOnItsReleaseAndARightClickCancels) {
    const QImage desktop = NumberedDesktop();
    FakeScreenSource screen(desktop);
    PickSession session(screen, 3);
    QSignalSpy picked(&session, &PickSession::Picked);
    QSignalSpy cancelled(&session, &PickSession::Cancelled);
    session.Start();
    ASSERT_EQ(session.Overlays().size(), 1u);
    QWindow* window = session.Overlays().front()->windowHandle();
    const QPoint pixel = session.Overlays().front()->DesktopPixel(QPointF(41, 52));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(picked.count(), 0) << "a release alone picked";
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(40, 50));
    EXPECT_EQ(picked.count(), 0) << "picked on the press";
    EXPECT_EQ(session.Overlays().size(), 1u) << "the windows went before the release";
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(41, 52));
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked[0][0].toString(), session.CodeOf(QColor(desktop.pixel(pixel))));

    PickSession other(screen, 3);
    QSignalSpy otherCancelled(&other, &PickSession::Cancelled);
    other.Start();
    QWindow* otherWindow = other.Overlays().front()->windowHandle();
    QTest::mousePress(otherWindow, Qt::RightButton, {}, QPoint(40, 50));
    EXPECT_EQ(otherCancelled.count(), 0);
    QTest::mouseRelease(otherWindow, Qt::RightButton, {}, QPoint(40, 50));
    EXPECT_EQ(otherCancelled.count(), 1);
    EXPECT_EQ(cancelled.count(), 0);
}

// The codes are written in the notation the session was given, one of the thirteen or a CSS one.
TEST(PickSessionTest, CodesInTheChosenNotation) {
    FakeScreenSource screen(NumberedDesktop());
    const QColor colour(200, 100, 50);
    const struct {
        CodeNotation notation;
        const char* code;
    } cases[] = {
        {3, "#C86432"},
        {0, "200-100-50"},
        {CssNotation::Hex, "#c86432"},
        {CssNotation::Oklch, "oklch(61.38% 0.14226 45.08)"},
        {CssNotation::Hsl, "hsl(20 60% 49%)"},
    };
    for (const auto& c : cases) {
        const PickSession session(screen, c.notation);
        EXPECT_EQ(session.CodeOf(colour).toStdString(), c.code);
    }
}

} // namespace
} // namespace korvell
