#include "platform/large_image.h"

#include <QImage>
#include <QSize>
#include <gtest/gtest.h>

namespace korvell {
namespace {

// Laid out as any image of its size and format (rows as Qt pads them), every pixel writable and
// kept, and a copy that is changed leaves the original alone.
TEST(LargeImageTest, BehavesAsAnOrdinaryImage) {
    struct Case {
        QSize size;
        QImage::Format format;
    };
    for (const Case& c :
         {Case{{1920, 1080}, QImage::Format_RGB32}, Case{{4480, 1440}, QImage::Format_RGB32},
          Case{{1021, 7}, QImage::Format_RGB888}, // rows padded to 32 bits
          Case{{3, 2}, QImage::Format_ARGB32}}) {
        QImage image = NewLargeImage(c.size, c.format);
        ASSERT_FALSE(image.isNull()) << c.size.width() << "x" << c.size.height();
        const QImage ordinary(c.size, c.format);
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.format(), c.format);
        EXPECT_EQ(image.bytesPerLine(), ordinary.bytesPerLine());
        image.fill(Qt::white);
        const QPoint last(c.size.width() - 1, c.size.height() - 1);
        image.setPixel(last, qRgb(1, 2, 3));
        EXPECT_EQ(image.pixel(last), qRgb(1, 2, 3));
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));

        QImage copy = image;
        copy.setPixel(0, 0, qRgb(9, 9, 9));
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    }
}

TEST(LargeImageTest, NoSizeGivesNoImage) {
    EXPECT_TRUE(NewLargeImage(QSize(0, 1080), QImage::Format_RGB32).isNull());
    EXPECT_TRUE(NewLargeImage(QSize(1920, -1), QImage::Format_RGB32).isNull());
}

} // namespace
} // namespace korvell
