#include "fake_screen_source.h"
#include "ui/pick/pick_overlay.h"
#include "ui/pick/pick_session.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace korvell {
namespace {

// A desktop whose every pixel is distinct.
QImage NumberedDesktop(QSize size = {800, 600}) {
    QImage image(size, QImage::Format_RGB32);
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

// A pointer between two pixels (a Wayland compositor gives the pointer's place in fractions of a
// pixel) picks the pixel it lies in, not the nearest one.
TEST(PickSessionTest, APointerBetweenPixelsPicksThePixelItLiesIn) {
    // Pixel for pixel on the display: a window's point is a desktop pixel's.
    const QSize display = QGuiApplication::primaryScreen()->size();
    ASSERT_TRUE(display.width() >= 800 && display.height() >= 600);
    const QImage desktop = NumberedDesktop(display);
    FakeScreenSource screen(desktop);
    struct Case {
        QPointF at;
        QPoint pixel;
    };
    const Case cases[] = {{{40.75, 50.5}, {40, 50}},
                          {{40.25, 50.99}, {40, 50}},
                          {{0.6, 0.5}, {0, 0}},
                          {{799.5, 599.75}, {799, 599}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x()) + "," + std::to_string(c.at.y()));
        PickSession session(screen, 3);
        QSignalSpy picked(&session, &PickSession::Picked);
        session.Start();
        ASSERT_EQ(session.Overlays().size(), 1u);
        QWindow* window = session.Overlays().front()->windowHandle();
        QMouseEvent press(QEvent::MouseButtonPress, c.at, window->mapToGlobal(c.at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, c.at, window->mapToGlobal(c.at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        QCoreApplication::sendEvent(window, &release);
        ASSERT_EQ(picked.count(), 1);
        EXPECT_EQ(picked[0][0].toString(), session.CodeOf(QColor(desktop.pixel(c.pixel))));
    }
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

// The outlined cell of the magnifier as the window shows it: the rectangle inside the white
// outline (the frozen desktop below has no white pixel); nullopt where there is no outline.
std::optional<QRect> OutlinedCell(const QImage& shown, const QRect& square) {
    QRect outline;
    for (int y = square.top(); y <= square.bottom(); ++y) {
        for (int x = square.left(); x <= square.right(); ++x) {
            if (shown.pixel(x, y) == qRgb(255, 255, 255)) {
                outline |= QRect(x, y, 1, 1);
            }
        }
    }
    if (outline.isEmpty()) {
        return std::nullopt;
    }
    return outline.adjusted(1, 1, -1, -1);
}

// At every enlargement the wheel steps to, the window shows the magnifier drawn anew: its
// outlined cell is one desktop pixel wide and shows the very pixel a click there picks, and the
// grid runs along the edges of the cells of that enlargement.
TEST(PickSessionTest, TheOutlinedCellIsThePixelAClickPicksAtEveryEnlargement) {
    const QImage desktop = NumberedDesktop();
    FakeScreenSource screen(desktop);
    PickSession session(screen, 3);
    QSignalSpy picked(&session, &PickSession::Picked);
    session.Start();
    ASSERT_EQ(session.Overlays().size(), 1u);
    PickOverlay* overlay = session.Overlays().front();
    QWindow* window = overlay->windowHandle();
    const QPoint pointer(301, 207);
    QTest::mouseMove(window, pointer);
    QTRY_VERIFY(!overlay->MagnifierRect().isEmpty());
    const QPoint pixel = overlay->DesktopPixel(pointer);

    const auto wheel = [&](int steps) {
        QWheelEvent step(QPointF(pointer), QPointF(window->mapToGlobal(pointer)), QPoint(),
                         QPoint(0, 120 * steps), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                         false);
        QCoreApplication::sendEvent(window, &step);
    };
    // From the smallest enlargement to the largest, one step at a time.
    for (std::size_t i = 0; i < Magnifier::kCellSizes.size(); ++i) {
        wheel(-1);
    }
    ASSERT_EQ(session.Lens().CellSize(), Magnifier::kCellSizes.front());
    for (std::size_t level = 0; level < Magnifier::kCellSizes.size(); ++level) {
        if (level > 0) {
            wheel(1);
        }
        const int cell = session.Lens().CellSize();
        SCOPED_TRACE(cell);
        ASSERT_EQ(cell, Magnifier::kCellSizes[level]);
        const QImage shown = overlay->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect box = overlay->MagnifierRect();
        const int side = session.Lens().Cells() * cell;
        const QRect square(box.left() + 1, box.top() + 1, side, side);
        const std::optional<QRect> outlined = OutlinedCell(shown, square);
        ASSERT_TRUE(outlined.has_value()) << "no outlined cell";
        EXPECT_EQ(outlined->size(), QSize(cell, cell)) << "the outline is not around one cell";
        EXPECT_EQ(shown.pixel(outlined->center() + QPoint(1, 1)), desktop.pixel(pixel))
            << "the outlined cell is not the pixel a click picks";
        // A cell clear of the outline, two right and two down: one desktop pixel, with the grid
        // on its left and top edges and nowhere inside.
        const QRect next = outlined->translated(2 * cell, 2 * cell);
        EXPECT_EQ(shown.pixel(next.center() + QPoint(1, 1)), desktop.pixel(pixel + QPoint(2, 2)));
        if (cell >= 6) {
            const QRgb inside = shown.pixel(next.left() + 1, next.top() + 1);
            EXPECT_NE(shown.pixel(next.left(), next.top() + 2), inside) << "no grid on the edge";
            EXPECT_NE(shown.pixel(next.left() + 2, next.top()), inside) << "no grid on the edge";
            for (int x = next.left() + 1; x <= next.right(); ++x) {
                EXPECT_EQ(shown.pixel(x, next.top() + 1), inside) << "a grid line inside, x " << x;
            }
        }
    }

    QTest::mouseMove(window, pointer);
    QTest::mousePress(window, Qt::LeftButton, {}, pointer);
    QTest::mouseRelease(window, Qt::LeftButton, {}, pointer);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked[0][0].toString(), session.CodeOf(QColor(desktop.pixel(pixel))));
}

} // namespace
} // namespace korvell
