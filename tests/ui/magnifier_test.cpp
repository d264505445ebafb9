#include "ui/pick/magnifier.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace korvell::test {
namespace {

// The magnifier sits below and right of the pointer, flips to the other side near a display's
// right or bottom edge, and never leaves the display.
TEST(Magnifier, StaysOnTheDisplayNearEveryEdge) {
    const Magnifier magnifier;
    const QSize size = magnifier.Size();
    const QRect display(1280, 0, 640, 512); // a display right of another one
    const int gap = Magnifier::kGap;
    struct Case {
        const char* where;
        QPoint pointer;
        QPoint topLeft;
    };
    const Case cases[] = {
        {"middle", {1500, 200}, {1500 + gap, 200 + gap}},
        {"right edge", {1915, 200}, {1915 - gap - size.width(), 200 + gap}},
        {"bottom edge", {1500, 505}, {1500 + gap, 505 - gap - size.height()}},
        {"bottom-right corner",
         {1919, 511},
         {1919 - gap - size.width(), 511 - gap - size.height()}},
        {"left edge, next to the other display", {1290, 200}, {1290 + gap, 200 + gap}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const QRect placed = magnifier.Place(c.pointer, display);
        EXPECT_EQ(placed.topLeft(), c.topLeft);
        EXPECT_EQ(placed.size(), size);
        EXPECT_TRUE(display.contains(placed));
    }
    // A display smaller than the magnifier keeps its top-left corner in view.
    EXPECT_EQ(magnifier.Place({50, 50}, QRect(0, 0, 100, 100)).topLeft(), QPoint(0, 0));
}

// The wheel steps through the enlargements and stops at both ends; the square always has a
// middle pixel.
TEST(Magnifier, WheelStepsStopAtTheEnds) {
    Magnifier magnifier;
    int steps = 0;
    while (magnifier.Step(1)) {
        ++steps;
    }
    EXPECT_EQ(magnifier.CellSize(), Magnifier::kCellSizes.back());
    EXPECT_GT(steps, 0);
    while (magnifier.Step(-1)) {
        EXPECT_EQ(magnifier.Cells() % 2, 1);
    }
    EXPECT_EQ(magnifier.CellSize(), Magnifier::kCellSizes.front());
    EXPECT_FALSE(magnifier.Step(-1));
}

// Each cell shows one desktop pixel, the centre cell the centre pixel; beyond the desktop the
// cells are black.
TEST(Magnifier, CellsShowTheDesktopsPixelsAroundTheCentre) {
    QImage desktop(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < desktop.height(); ++y) {
        for (int x = 0; x < desktop.width(); ++x) {
            desktop.setPixel(x, y, qRgb(x * 6, y * 8, 100));
        }
    }
    const Magnifier magnifier;
    const int cell = magnifier.CellSize();
    const int half = magnifier.Cells() / 2;
    QImage canvas(magnifier.Size(), QImage::Format_RGB32);
    QPainter painter(&canvas);
    const QPoint centre(2, 20); // near the left edge: the leftmost cells lie off the desktop
    magnifier.Paint(painter, canvas.rect(), desktop, centre, QStringLiteral("#0CA064"),
                    desktop.pixelColor(centre));
    painter.end();
    // The middle of the cell of the pixel `offset` away from the centre.
    const auto cellMiddle = [&](QPoint offset) {
        return QPoint(1 + (half + offset.x()) * cell + cell / 2,
                      1 + (half + offset.y()) * cell + cell / 2);
    };
    for (const QPoint offset : {QPoint(1, 0), QPoint(0, -3), QPoint(5, 4), QPoint(-2, 1)}) {
        SCOPED_TRACE(offset.x() * 100 + offset.y());
        EXPECT_EQ(canvas.pixel(cellMiddle(offset)), desktop.pixel(centre + offset));
    }
    EXPECT_EQ(canvas.pixel(cellMiddle({-3, 0})), qRgb(0, 0, 0)) << "left of the desktop";
}

// The longest codes of the CSS notations fit under the narrowest magnifier, at a size that can
// still be read; a short code keeps the font as it is.
TEST(Magnifier, EveryCodeFitsUnderTheSquare) {
    Magnifier narrowest;
    while (narrowest.Step(1)) {
    }
    Magnifier widest;
    QFont base;
    base.setPixelSize(12);
    for (const Magnifier* magnifier : {&narrowest, &widest}) {
        const QRect area = magnifier->CodeArea(QRect(QPoint(0, 0), magnifier->Size()));
        for (const QString& code :
             {QStringLiteral("oklab(59.99% -0.12345 -0.12345)"),
              QStringLiteral("oklch(59.99% 0.12345 359.99)"),
              QStringLiteral("lab(54.22 -38.22 -46.25)"), QStringLiteral("hwb(359.9 19.6% 21.6%)"),
              QStringLiteral("Hex={FF,FF,FF}")}) {
            SCOPED_TRACE(code.toStdString() + " in " + std::to_string(area.width()));
            const QFont font = Magnifier::CodeFont(base, area, code);
            const QRect needed = QFontMetrics(font).boundingRect(area, Magnifier::kCodeFlags, code);
            EXPECT_LE(needed.width(), area.width());
            EXPECT_LE(needed.height(), area.height());
            EXPECT_GE(QFontInfo(font).pixelSize(), 8);
        }
        EXPECT_EQ(Magnifier::CodeFont(base, area, QStringLiteral("#FF8000")), base);
    }
}

} // namespace
} // namespace korvell::test
