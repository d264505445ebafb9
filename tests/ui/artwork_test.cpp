// The pictures drawn by tools/artwork, as the program sees them: linked in through korvell_artwork.

#include "artwork_resources.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QString>

namespace korvell {
namespace {

double MeanLuminance(const QImage& image, const QRect& area) {
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            sum += qGray(image.pixel(x, y));
        }
    }
    return sum / (area.width() * area.height());
}

struct Picture {
    QString path;
    int width;
    int height;
    bool alpha; // 32 bits with a real alpha channel, or opaque 24 bits
};

std::vector<Picture> Pictures() {
    std::vector<Picture> pictures;
    for (int size : artwork::kIconGroupSizes) {
        pictures.push_back(
            {QString::fromLatin1(artwork::kIconGroupPrefix) + QString::number(size) + ".png", size,
             size, true});
    }
    pictures.push_back({artwork::kBanner, 900, 62, false});
    pictures.push_back({artwork::kColorpediaBanner, 900, 62, false});
    pictures.push_back({artwork::kSplash, 502, 271, false});
    pictures.push_back({artwork::kIcon1, 16, 16, false});
    pictures.push_back({artwork::kCrossHair, 16, 16, true});
    pictures.push_back({artwork::kLandscape, 16, 16, true});
    pictures.push_back({artwork::kHandCursor, 32, 32, true});
    return pictures;
}

TEST(ArtworkTest, EveryPictureIsLinkedInAtItsSize) {
    ASSERT_TRUE(artwork::ArtworkAvailable());
    for (const Picture& picture : Pictures()) {
        SCOPED_TRACE(picture.path.toStdString());
        const QImage image(picture.path);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), picture.width);
        EXPECT_EQ(image.height(), picture.height);
        EXPECT_EQ(image.hasAlphaChannel(), picture.alpha);
        if (picture.alpha) {
            // The channel is used: see-through edges around an opaque drawing.
            int clear = 0;
            int solid = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const int alpha = qAlpha(image.pixel(x, y));
                    clear += alpha == 0;
                    solid += alpha == 255;
                }
            }
            EXPECT_GT(clear, 0);
            EXPECT_GT(solid, 0);
        }
    }
}

TEST(ArtworkTest, BannerHelpAreaIsDarkExactlyUnderTheHelpLink) {
    const QImage banner(artwork::kBanner);
    ASSERT_EQ(banner.size(), QSize(900, 62));
    const QRect help(640, 0, 97, 25); // where the main window lays Label30
    EXPECT_LT(MeanLuminance(banner, help), 100);
    // Its edges are the link's edges: dark just inside, light ground just outside.
    const struct {
        QRect inside;
        QRect outside;
    } edges[] = {{{640, 0, 1, 20}, {639, 0, 1, 20}},
                 {{736, 0, 1, 20}, {737, 0, 1, 20}},
                 {{660, 24, 60, 1}, {660, 25, 60, 1}}};
    for (const auto& edge : edges) {
        EXPECT_LT(MeanLuminance(banner, edge.inside), 90);
        EXPECT_GT(MeanLuminance(banner, edge.outside), 200);
    }
    // The part cut off by the 744 px window is there, drawn rather than blank.
    EXPECT_GT(MeanLuminance(banner, QRect(744, 0, 156, 58)), 150);
    EXPECT_LT(MeanLuminance(banner, QRect(744, 0, 156, 58)), 254);

    // The Colorpedia's banner is the same picture without the help area.
    const QImage colorpedia(artwork::kColorpediaBanner);
    EXPECT_GT(MeanLuminance(colorpedia, help), 200);
    EXPECT_NEAR(MeanLuminance(colorpedia, QRect(0, 0, 600, 58)),
                MeanLuminance(banner, QRect(0, 0, 600, 58)), 1.0);
}

TEST(ArtworkTest, HandCursorPointsWithTheFingertipAtItsHotSpot) {
    const QImage hand(artwork::kHandCursor);
    const int x = artwork::kHandHotSpotX;
    const int y = artwork::kHandHotSpotY;
    EXPECT_EQ(qAlpha(hand.pixel(x, y)), 255);
    EXPECT_EQ(qAlpha(hand.pixel(x, y - 3)), 0); // nothing above the tip
    EXPECT_EQ(qAlpha(hand.pixel(x - 5, y)), 0); // nor beside it
}

} // namespace
} // namespace korvell
