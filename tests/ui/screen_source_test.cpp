#include "platform/null_screen_source.h"
#include "platform/stretch_copy.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace korvell {
namespace {

// A desktop whose every pixel is distinct: red = x, green = y, blue = 7.
QImage NumberedDesktop(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(x, y, 7));
        }
    }
    return image;
}

QImage Destination(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    return image;
}

TEST(NearestSourceIndexTest, TakesThePixelUnderEachCentreAndStaysInside) {
    // Doubling repeats each pixel twice; 590 over 708 repeats every fifth.
    EXPECT_EQ(NearestSourceIndex(0, 8, 4), 0);
    EXPECT_EQ(NearestSourceIndex(1, 8, 4), 0);
    EXPECT_EQ(NearestSourceIndex(2, 8, 4), 1);
    EXPECT_EQ(NearestSourceIndex(7, 8, 4), 3);
    for (const auto& [destination, source] :
         {std::pair{708, 590}, {132, 66}, {132, 13}, {708, 1770}, {132, 198}}) {
        EXPECT_GE(NearestSourceIndex(0, destination, source), 0);
        EXPECT_LT(NearestSourceIndex(destination - 1, destination, source), source);
    }
}

// The stretched copy every screen source makes (the X11 and portal backends, and the tests' fake
// screen): the source rectangle composed from the displays, read here from a picture of the
// whole desktop, then stretched over the destination. Empty when the copy is refused.
std::optional<QImage> StretchedCopy(const QImage& desktop, const QList<QRect>& screens,
                                    const QRect& source, QImage destination) {
    const auto read = [&desktop](const QRect& part, std::uint32_t* topLeft, std::int64_t stride) {
        if (part.intersected(desktop.rect()) != part) {
            return false;
        }
        for (int y = 0; y < part.height(); ++y) {
            for (int x = 0; x < part.width(); ++x) {
                topLeft[y * stride + x] = desktop.pixel(part.left() + x, part.top() + y);
            }
        }
        return true;
    };
    std::vector<std::uint32_t> buffer;
    if (!ComposeSource(source, screens, buffer, read)) {
        return std::nullopt;
    }
    StretchNearest(buffer.data(), source.width(), source.height(), destination);
    return destination;
}

const QList<QRect> kOneScreen = {QRect(0, 0, 40, 30)};

// The copy at scale 1 goes straight into the image; it must equal the stretched copy of the same
// rectangle, black where no display is, every pixel opaque whatever pad byte the display gave.
TEST(StretchCopyTest, CopyAtScaleOneGoesStraightIntoTheImage) {
    QImage desktop = NumberedDesktop(40, 30);
    // A display's undefined pad byte.
    for (int y = 0; y < desktop.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(desktop.scanLine(y));
        for (int x = 0; x < desktop.width(); ++x) {
            row[x] &= 0x00FFFFFFu;
        }
    }
    const QList<QRect> screens = {QRect(0, 0, 20, 30), QRect(20, 0, 20, 10)};
    const QRect source(15, 5, 10, 10);
    const auto read = [&desktop](const QRect& part, std::uint32_t* topLeft, std::int64_t stride) {
        for (int y = 0; y < part.height(); ++y) {
            for (int x = 0; x < part.width(); ++x) {
                topLeft[y * stride + x] = reinterpret_cast<const std::uint32_t*>(
                    desktop.constScanLine(part.top() + y))[part.left() + x];
            }
        }
        return true;
    };
    QImage direct(source.size(), QImage::Format_RGB32);
    direct.fill(0xFF123456u); // whatever a fresh picture holds
    ASSERT_TRUE(ComposeSource(source, screens, direct, read));
    const auto stretched = StretchedCopy(desktop, screens, source, Destination(10, 10));
    ASSERT_TRUE(stretched);
    EXPECT_EQ(direct, *stretched);
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(direct.constScanLine(0))[0], 0xFF0F0507u)
        << "(15, 5), opaque";
    EXPECT_EQ(direct.pixel(9, 9), qRgb(0, 0, 0)) << "(24, 14): below the short display";
    QImage wrongSize(9, 10, QImage::Format_RGB32);
    EXPECT_FALSE(ComposeSource(source, screens, wrongSize, read));
}

TEST(StretchCopyTest, StretchesEachPixelByNearestNeighbour) {
    const auto copy =
        StretchedCopy(NumberedDesktop(40, 30), kOneScreen, QRect(10, 20, 4, 2), Destination(8, 6));
    ASSERT_TRUE(copy);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(copy->pixel(x, y), qRgb(10 + x / 2, 20 + y / 3, 7)) << x << "," << y;
        }
    }
}

TEST(StretchCopyTest, ReducesByTakingEveryOtherPixel) {
    const auto copy =
        StretchedCopy(NumberedDesktop(40, 30), kOneScreen, QRect(0, 0, 8, 4), Destination(4, 2));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->pixel(0, 0), qRgb(1, 1, 7));
    EXPECT_EQ(copy->pixel(3, 1), qRgb(7, 3, 7));
}

TEST(StretchCopyTest, PartsOutsideTheScreenComeOutBlackWithoutMovingTheRectangle) {
    const auto copy =
        StretchedCopy(NumberedDesktop(40, 30), kOneScreen, QRect(-2, 28, 4, 4), Destination(4, 4));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->pixel(0, 0), qRgb(0, 0, 0));  // (-2, 28): left of the screen
    EXPECT_EQ(copy->pixel(2, 0), qRgb(0, 28, 7)); // (0, 28)
    EXPECT_EQ(copy->pixel(3, 1), qRgb(1, 29, 7)); // (1, 29)
    EXPECT_EQ(copy->pixel(3, 2), qRgb(0, 0, 0));  // (1, 30): below the screen
}

TEST(StretchCopyTest, GapBetweenDisplaysIsBlack) {
    // Two displays side by side with different heights; below the short one is no display.
    const auto copy =
        StretchedCopy(NumberedDesktop(40, 30), {QRect(0, 0, 20, 30), QRect(20, 0, 20, 10)},
                      QRect(18, 8, 4, 4), Destination(4, 2)); // rows 9 and 11
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->pixel(0, 0), qRgb(18, 9, 7));
    EXPECT_EQ(copy->pixel(2, 0), qRgb(20, 9, 7));
    EXPECT_EQ(copy->pixel(1, 1), qRgb(19, 11, 7));
    EXPECT_EQ(copy->pixel(2, 1), qRgb(0, 0, 0));
}

TEST(StretchCopyTest, RefusesEmptyAndOversizedRectanglesAndFailedReads) {
    const QRect refusedRects[] = {QRect(0, 0, 0, 5), QRect(0, 0, 5, 0),
                                  QRect(0, 0, 100000, 100000)};
    for (const QRect& rect : refusedRects) {
        EXPECT_FALSE(StretchedCopy(NumberedDesktop(40, 30), kOneScreen, rect, Destination(8, 6)))
            << rect.width() << "x" << rect.height();
    }
    // A display the picture does not cover cannot be read.
    EXPECT_FALSE(StretchedCopy(NumberedDesktop(40, 30), {QRect(0, 0, 80, 30)}, QRect(30, 0, 20, 4),
                               Destination(8, 6)));
}

TEST(StretchCopyTest, CopyIntoAnImageOfAnotherFormatStillWorks) {
    QImage destination(4, 2, QImage::Format_RGB888);
    destination.fill(Qt::white);
    const auto copy =
        StretchedCopy(NumberedDesktop(40, 30), kOneScreen, QRect(5, 5, 4, 2), destination);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->pixel(3, 1), qRgb(8, 6, 7));
}

TEST(NullScreenSourceTest, CannotReadAndRefusesEveryCopy) {
    NullScreenSource screen;
    QImage destination = Destination(4, 4);
    EXPECT_FALSE(screen.CanReadScreen());
    EXPECT_FALSE(screen.StretchCopy(QRect(0, 0, 4, 4), destination));
    EXPECT_EQ(destination, Destination(4, 4));
}

} // namespace
} // namespace korvell
