#include "fake_screen_source.h"
#include "platform/null_screen_source.h"
#include "platform/stretch_copy.h"

#include <QImage>
#include <gtest/gtest.h>

namespace korvell {
namespace {

// A desktop whose every pixel is distinct: red = x, green = y, blue = 7.
QImage NumberedDesktop(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x, y, 7));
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

TEST(FakeScreenSourceTest, StretchesEachPixelByNearestNeighbour) {
    FakeScreenSource screen(NumberedDesktop(40, 30));
    QImage destination = Destination(8, 6);
    ASSERT_TRUE(screen.StretchCopy(QRect(10, 20, 4, 2), destination));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(destination.pixel(x, y), qRgb(10 + x / 2, 20 + y / 3, 7)) << x << "," << y;
        }
    }
}

TEST(FakeScreenSourceTest, ReducesByTakingEveryOtherPixel) {
    FakeScreenSource screen(NumberedDesktop(40, 30));
    QImage destination = Destination(4, 2);
    ASSERT_TRUE(screen.StretchCopy(QRect(0, 0, 8, 4), destination));
    EXPECT_EQ(destination.pixel(0, 0), qRgb(1, 1, 7));
    EXPECT_EQ(destination.pixel(3, 1), qRgb(7, 3, 7));
}

TEST(FakeScreenSourceTest, PartsOutsideTheScreenComeOutBlackWithoutMovingTheRectangle) {
    FakeScreenSource screen(NumberedDesktop(40, 30));
    QImage destination = Destination(4, 4);
    ASSERT_TRUE(screen.StretchCopy(QRect(-2, 28, 4, 4), destination));
    EXPECT_EQ(destination.pixel(0, 0), qRgb(0, 0, 0));  // (-2, 28): left of the screen
    EXPECT_EQ(destination.pixel(2, 0), qRgb(0, 28, 7)); // (0, 28)
    EXPECT_EQ(destination.pixel(3, 1), qRgb(1, 29, 7)); // (1, 29)
    EXPECT_EQ(destination.pixel(3, 2), qRgb(0, 0, 0));  // (1, 30): below the screen
}

TEST(FakeScreenSourceTest, GapBetweenDisplaysIsBlack) {
    // Two displays side by side with different heights; below the short one is no display.
    FakeScreenSource screen(NumberedDesktop(40, 30));
    screen.SetScreens({QRect(0, 0, 20, 30), QRect(20, 0, 20, 10)});
    QImage destination = Destination(4, 2);
    ASSERT_TRUE(screen.StretchCopy(QRect(18, 8, 4, 4), destination)); // rows 9 and 11 are taken
    EXPECT_EQ(destination.pixel(0, 0), qRgb(18, 9, 7));
    EXPECT_EQ(destination.pixel(2, 0), qRgb(20, 9, 7));
    EXPECT_EQ(destination.pixel(1, 1), qRgb(19, 11, 7));
    EXPECT_EQ(destination.pixel(2, 1), qRgb(0, 0, 0));
    EXPECT_EQ(screen.DesktopRect(), QRect(0, 0, 40, 30));
}

TEST(FakeScreenSourceTest, RefusedCopiesLeaveTheDestinationAlone) {
    FakeScreenSource screen(NumberedDesktop(40, 30));
    const QImage untouched = Destination(8, 6);
    const QRect refusedRects[] = {QRect(0, 0, 0, 5), QRect(0, 0, 5, 0),
                                  QRect(0, 0, 100000, 100000)};
    for (const QRect& rect : refusedRects) {
        QImage destination = untouched;
        EXPECT_FALSE(screen.StretchCopy(rect, destination));
        EXPECT_EQ(destination, untouched);
    }
    screen.SetRefuseCopies(true);
    QImage destination = untouched;
    EXPECT_FALSE(screen.StretchCopy(QRect(0, 0, 4, 4), destination));
    EXPECT_EQ(destination, untouched);
}

TEST(FakeScreenSourceTest, CopyIntoAnImageOfAnotherFormatStillWorks) {
    FakeScreenSource screen(NumberedDesktop(40, 30));
    QImage destination(4, 2, QImage::Format_RGB888);
    destination.fill(Qt::white);
    ASSERT_TRUE(screen.StretchCopy(QRect(5, 5, 4, 2), destination));
    EXPECT_EQ(destination.pixel(3, 1), qRgb(8, 6, 7));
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
