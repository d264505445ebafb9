// The gradient strip: its bands, and picking from them by dragging.

#include "form1_fixture.h"

namespace korvell::test {
namespace {

class GradientTest : public Form1Test {
protected:
    PictureSurface* Grad() const { return Surface(QStringLiteral("PicGrad")); }
    // The colour shown at a row of the strip's drawing area (image pixels).
    RGB Row(int y) const { return PixelOf(QStringLiteral("PicGrad"), 40, y); }
    // Widget position of an image row (the border lies around the image).
    QPoint At(int y) const { return QPoint(Grad()->Border() + 40, Grad()->Border() + y); }
    void Press(int y, Qt::MouseButton button = Qt::LeftButton) {
        Mouse(Grad(), QEvent::MouseButtonPress, At(y), button, button);
    }
    void Move(int y, Qt::MouseButtons buttons = Qt::LeftButton) {
        Mouse(Grad(), QEvent::MouseMove, At(y), Qt::NoButton, buttons);
    }
    void Release(QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
        Mouse(Grad(), QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
    }
    // The first row of each visible band, 15 logical units over the drawing area's height.
    std::vector<int> BandRows() const {
        std::vector<int> rows;
        const double pixelsPerUnit = Grad()->InnerSize().height() / 15.0;
        for (double unit : {0.0, 1.0, 4.0, 7.0, 10.0, 13.0}) {
            rows.push_back(static_cast<int>(unit * pixelsPerUnit) + 1);
        }
        return rows;
    }
};

TEST_F(GradientTest, SurfaceKeepsItsUserScaleOverTheDrawingArea) {
    EXPECT_EQ(Grad()->size(), QSize(89, 96));
    EXPECT_DOUBLE_EQ(Grad()->ScaleSize().width(), 15.348885536193848);
    EXPECT_DOUBLE_EQ(Grad()->ScaleSize().height(), 15.0);
    EXPECT_DOUBLE_EQ(Grad()->OuterHeightTwips(), 1440.0);
    EXPECT_DOUBLE_EQ(Grad()->OuterWidthTwips(), 1335.0);
    EXPECT_EQ(Grad()->cursor().shape(), Qt::CrossCursor);
}

TEST_F(GradientTest, VisibleBandsDarkenByFourPerChannel) {
    Open();
    SetBars(10, 200, 3);
    const std::vector<RGB> expected{{10, 200, 3}, {6, 196, 0}, {2, 192, 0},
                                    {0, 188, 0},  {0, 184, 0}, {0, 180, 0}};
    const std::vector<int> rows = BandRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(Row(rows[i]), expected[i]) << "band " << i;
    }
    const int bottom = Grad()->InnerSize().height() - 1;
    EXPECT_EQ(Row(bottom), expected.back()); // the sixth band is cut off by the edge
    // Across the whole width.
    EXPECT_EQ(PixelOf(QStringLiteral("PicGrad"), 0, rows[1]), expected[1]);
    EXPECT_EQ(PixelOf(QStringLiteral("PicGrad"), Grad()->InnerSize().width() - 1, rows[1]),
              expected[1]);
}

TEST_F(GradientTest, DragPicksBandColoursWhileTheBandsStay) {
    Open();
    SetBars(10, 200, 3);
    const QImage bands = Grad()->Image();
    const std::vector<int> rows = BandRows();
    Press(rows[0]);
    EXPECT_EQ(Bars(), (RGB{10, 200, 3}));
    const std::vector<RGB> picks{{6, 196, 0}, {0, 188, 0}, {2, 192, 0}, {0, 180, 0}};
    const int pickedRows[] = {rows[1], rows[3], rows[2], rows[5]};
    for (std::size_t i = 0; i < picks.size(); ++i) {
        Move(pickedRows[i]);
        EXPECT_TRUE(form->HoldGradient());
        EXPECT_EQ(Bars(), picks[i]);
        EXPECT_EQ(Text(QStringLiteral("txtShCol")), std::to_string(picks[i].red) + "-" +
                                                        std::to_string(picks[i].green) + "-" +
                                                        std::to_string(picks[i].blue));
        EXPECT_EQ(Grad()->Image(), bands) << "bands redrawn during the drag";
    }
    Release(At(rows[5]));
    EXPECT_FALSE(form->HoldGradient());
    EXPECT_EQ(Grad()->Image(), bands) << "the release redraws nothing";
    // The next change redraws for the then current colour.
    Bar(QStringLiteral("hsbred"))->setValue(100);
    EXPECT_EQ(Row(rows[0]), (RGB{100, 180, 0}));
    EXPECT_EQ(Row(rows[1]), (RGB{96, 176, 0}));
}

TEST_F(GradientTest, OnlyAMoveWithTheLeftButtonAlonePicks) {
    Open();
    SetBars(50, 60, 70);
    const std::vector<int> rows = BandRows();
    const int before = form->UpdateCount();
    Press(rows[2]);
    Release(At(rows[2]));
    Move(rows[2], Qt::NoButton);
    Move(rows[2], Qt::RightButton);
    Move(rows[2], Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(Bars(), (RGB{50, 60, 70}));
    EXPECT_EQ(form->UpdateCount(), before);
    EXPECT_FALSE(form->HoldGradient());
}

TEST_F(GradientTest, AfterAPickMovesAndReleasesOutsideNoLongerReachTheStrip) {
    Open();
    SetBars(50, 60, 70);
    const std::vector<int> rows = BandRows();
    Press(rows[0]);
    Move(rows[1]);
    ASSERT_EQ(Bars(), (RGB{46, 56, 66}));
    // The pick ended the pointer capture: outside the strip it hears nothing.
    Mouse(Grad(), QEvent::MouseMove, QPoint(200, 10), Qt::NoButton, Qt::LeftButton);
    Release(QPoint(200, 10));
    EXPECT_TRUE(form->HoldGradient());
    EXPECT_EQ(Bars(), (RGB{46, 56, 66}));
    SetBars(0, 0, 0);
    EXPECT_EQ(Row(rows[0]), (RGB{50, 60, 70})) << "held gradient is not redrawn";
    // A release over the strip ends the hold.
    Release(At(rows[0]), Qt::RightButton);
    EXPECT_FALSE(form->HoldGradient());
}

} // namespace
} // namespace korvell::test
