// The building blocks of the main window: the picture surface, the link label and the button.

#include "platform/fonts.h"
#include "platform/qt/qt_system_colours.h"
#include "ui/widgets/chameleon_button.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/picture_surface.h"
#include "ui_events.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace korvell {
namespace {

using test::SendMouse;

// Builds a QRgb from a PackedColor that holds red in its low byte, green in the next and blue in
// the third, ignoring the top byte; 0x0000FF gives qRgb(255, 0, 0) and 0x00FF00 gives qRgb(0, 255,
// 0).
QRgb Rgb(PackedColor v) {
    return qRgb(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// FillRect takes two corner points and fills both of them, so (2, 3)-(5, 4) covers columns 2 to 5
// and rows 3 and 4 only; (6, 4), (5, 5) and (1, 3) keep the back colour 0.
TEST(PictureSurface, FilledRectanglesIncludeBothCorners) {
    PictureSurface surface;
    surface.resize(20, 10);
    surface.SetBackColor(0);
    surface.FillRect(2, 3, 5, 4, 0x0000FF); // pixel units
    const QImage image = surface.Image();
    EXPECT_EQ(image.pixel(2, 3), Rgb(0x0000FF));
    EXPECT_EQ(image.pixel(5, 4), Rgb(0x0000FF));
    EXPECT_EQ(image.pixel(6, 4), Rgb(0));
    EXPECT_EQ(image.pixel(5, 5), Rgb(0));
    EXPECT_EQ(image.pixel(1, 3), Rgb(0));
    // Corners may come in either order and reach far outside: clipped.
    surface.FillRect(1e6, 1e6, 18, 8, 0x00FF00);
    // The far corner (1e6, 1e6) is clipped to the 20 x 10 surface, so the fill covers columns 18
    // and 19 and rows 8 and 9; (17, 9) lies left of it. Point answers in packed form, not as a
    // QRgb.
    EXPECT_EQ(surface.Point(19, 9), 0x00FF00);
    EXPECT_EQ(surface.Point(17, 9), 0);
}

// Point reads the inner area, which is the widget size less the border on each side (16 x 8 with
// border 2 gives 12 x 4), and answers -1 for any position not in [0, width) x [0, height).
TEST(PictureSurface, PointReadsPackedColoursAndMinusOneOutside) {
    PictureSurface surface;
    surface.resize(16, 8);
    surface.SetBorder(2); // inner 12 x 4
    surface.SetBackColor(0x00332211);
    EXPECT_EQ(surface.InnerSize(), QSize(12, 4));
    EXPECT_EQ(surface.Point(0, 0), 0x00332211);
    EXPECT_EQ(surface.Point(11, 3), 0x00332211);
    // 12 and 4 are one past the last column and row; a small negative fraction, infinity and NaN
    // must also count as outside rather than being truncated into the area.
    for (const QPointF p : {QPointF(12, 0), QPointF(0, 4), QPointF(-1, 0), QPointF(0, -0.5),
                            QPointF(qInf(), 0), QPointF(qQNaN(), 1)}) {
        EXPECT_EQ(surface.Point(p.x(), p.y()), -1) << p.x() << "," << p.y();
    }
}

// With a user scale of 10 by 4 over the 20 x 40 inner area, one unit is 2 pixels wide and 10
// pixels tall, so y from 1 to 1.5 fills rows 10 to 15. Reading y = 0.95 lands at pixel row 9.5 and
// is still black, 1.55 lands at 15.5 inside the fill, and 1.6 reaches row 16, which is black
// again.
TEST(PictureSurface, UserScaleMapsLogicalUnitsOverTheInnerArea) {
    PictureSurface surface;
    surface.resize(24, 44);
    surface.SetBorder(2); // inner 20 x 40
    surface.SetUserScale(10, 4);
    surface.SetBackColor(0);
    surface.FillRect(0, 1, 10, 1.5, 0x00FFFFFF); // rows 10 to 15
    EXPECT_EQ(surface.Point(5, 0.95), 0);
    EXPECT_EQ(surface.Point(5, 1.0), 0x00FFFFFF);
    EXPECT_EQ(surface.Point(9.99, 1.55), 0x00FFFFFF);
    EXPECT_EQ(surface.Point(5, 1.6), 0);
    // Mouse positions come in the same units, from the inner area's corner.
    QSignalSpy moves(&surface, &PictureSurface::MouseMove);
    // The widget point (6, 22), less the border 2, is (4, 20) in the inner area; divided by 2 and
    // 10 pixels per unit, that gives the logical position (2, 2).
    SendMouse(&surface, QEvent::MouseMove, QPoint(2 + 4, 2 + 20), Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(moves.count(), 1);
    // The second signal argument carries the position in logical units.
    const QPointF logical = moves.at(0).at(1).toPointF();
    EXPECT_DOUBLE_EQ(logical.x(), 2.0);
    EXPECT_DOUBLE_EQ(logical.y(), 2.0);
}

// The background picture is drawn from the top left over the back colour. The 10 x 2 picture is
// cut off at column 7 of the 8 x 4 surface, and row 2 below it shows the back colour.
TEST(PictureSurface, ClearShowsTheBackgroundPictureOverTheBackColour) {
    PictureSurface surface;
    surface.resize(8, 4);
    surface.SetBackColor(0x000000FF);
    QImage picture(10, 2, QImage::Format_RGB32);
    picture.fill(qRgb(0, 255, 0));
    surface.SetBackgroundPicture(picture);
    EXPECT_EQ(surface.Point(7, 1), 0x0000FF00); // clipped at the right
    EXPECT_EQ(surface.Point(0, 2), 0x000000FF);
    // Both corners are (0, 0), so this fills that one pixel black; the background picture must
    // still be reported afterwards.
    surface.FillRect(0, 0, 0, 0, 0);
    EXPECT_TRUE(surface.HasBackgroundPicture());
    surface.Clear();
    // Clear repaints the stored picture, so the pixel is green again despite the black fill.
    EXPECT_EQ(surface.Point(0, 0), 0x0000FF00); // drawing never changes the picture
    // The image persists until drawn over; a copy does not follow later drawing.
    const QImage copy = surface.Image();
    surface.FillRect(0, 0, 7, 3, 0);
    EXPECT_EQ(copy.pixel(0, 0), qRgb(0, 255, 0));
}

// A press captures the pointer, so a move to (30, 1), outside the 10 x 10 surface, still arrives.
// After ReleaseCapture, only the move at (5, 5) arrives, which brings the count to 2, and the
// release outside raises no MouseUp.
TEST(PictureSurface, AfterReleasingTheCaptureOnlyEventsInsideArrive) {
    PictureSurface surface;
    surface.resize(10, 10);
    QSignalSpy moves(&surface, &PictureSurface::MouseMove);
    QSignalSpy ups(&surface, &PictureSurface::MouseUp);
    SendMouse(&surface, QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton, Qt::LeftButton);
    SendMouse(&surface, QEvent::MouseMove, QPoint(30, 1), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(moves.count(), 1); // still captured
    surface.ReleaseCapture();
    SendMouse(&surface, QEvent::MouseMove, QPoint(30, 1), Qt::NoButton, Qt::LeftButton);
    SendMouse(&surface, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::LeftButton);
    SendMouse(&surface, QEvent::MouseButtonRelease, QPoint(30, 1), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(moves.count(), 2);
    EXPECT_EQ(ups.count(), 0);
    // The next press captures again.
    SendMouse(&surface, QEvent::MouseButtonPress, QPoint(1, 1), Qt::RightButton, Qt::RightButton);
    SendMouse(&surface, QEvent::MouseButtonRelease, QPoint(30, 1), Qt::RightButton, Qt::NoButton);
    ASSERT_EQ(ups.count(), 1);
    // The first MouseUp argument is the button that was released.
    EXPECT_EQ(ups.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
}

// Click needs a left press and a left release both over the label; a right click does nothing, and
// a release at x = 90 lies outside the 40-pixel-wide label.
TEST(LinkLabel, OneLeftClickOnItActs) {
    LinkLabel label(QStringLiteral("Copy"));
    label.resize(40, 14);
    QSignalSpy clicks(&label, &LinkLabel::Click);
    QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseClick(&label, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
    SendMouse(&label, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
    SendMouse(&label, QEvent::MouseButtonRelease, QPoint(90, 3), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks.count(), 1); // released elsewhere: no click
}

// MouseDown and MouseUp fire for every button, carrying that button, but Click fires only for the
// left one.
TEST(ChameleonButton, RaisesPressAndReleaseWithTheButtonAndClick) {
    ChameleonButton button(QStringLiteral("Drag && Drop"));
    button.resize(100, 30);
    QSignalSpy downs(&button, &ChameleonButton::MouseDown);
    QSignalSpy ups(&button, &ChameleonButton::MouseUp);
    QSignalSpy clicks(&button, &ChameleonButton::Click);
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseClick(&button, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_EQ(downs.count(), 2);
    ASSERT_EQ(ups.count(), 2);
    EXPECT_EQ(downs.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(downs.at(1).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(ups.at(1).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(clicks.count(), 1);
    // A release away from the button still arrives there.
    SendMouse(&button, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    // The pressed button keeps the pointer, so the distant release still counts toward MouseUp
    // (the third one); because it ends off the button, Click stays at 1.
    SendMouse(&button, QEvent::MouseButtonRelease, QPoint(500, 400), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(ups.count(), 3);
    EXPECT_EQ(clicks.count(), 1);
}

// Lookup maps the classic indexes onto roles of the application palette: Window to Base,
// WindowText to Text, and Highlight and ButtonFace to Highlight and Button.
TEST(SystemColours, ClassicIndexesFollowTheDesktopPalette) {
    QtSystemColours colours;
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(colours.Lookup(SysColour::Window), ToPacked(palette.color(QPalette::Base)));
    EXPECT_EQ(colours.Lookup(SysColour::WindowText), ToPacked(palette.color(QPalette::Text)));
    EXPECT_EQ(colours.Lookup(SysColour::Highlight), ToPacked(palette.color(QPalette::Highlight)));
    EXPECT_EQ(colours.Lookup(SysColour::ButtonFace), ToPacked(palette.color(QPalette::Button)));
    // Every value is a plain colour; the gap at 25 and unknown indexes give black.
    for (std::uint32_t index = 0; index < SysColour::Count; ++index) {
        // Masking off the low 24 bits must leave nothing, so no index sets bits in the top byte.
        EXPECT_EQ(colours.Lookup(index) & ~0x00FFFFFF, 0) << index;
    }
    for (std::uint32_t index : {25u, 31u, 0x00FFFFFFu, 0xFFFFFFFFu}) {
        EXPECT_EQ(colours.Lookup(index), 0) << index;
    }
    // Through the pick register: a system colour reference resolves to the desktop's colour.
    PickRegister pick;
    // Setting the top bit marks the value as a reference to a system colour whose index sits in
    // the low bits. SplitColor resolves it through the lookup before splitting out red, green and
    // blue.
    pick.PickedColor = static_cast<PackedColor>(0x80000000u | SysColour::Highlight);
    pick.SplitColor(colours.AsLookup());
    const QColor highlight = palette.color(QPalette::Highlight);
    EXPECT_EQ(pick.PickedRed, highlight.red());
    EXPECT_EQ(pick.PickedGreen, highlight.green());
    EXPECT_EQ(pick.PickedBlue, highlight.blue());
}

// The size constants turn into pixel sizes: kPixels8_25pt gives 11 and kPixels6_75pt gives 9. The
// third LayoutFont argument sets bold.
TEST(Fonts, LayoutFacesMapToTheFacesThatKeepTheirProportions) {
    InstallFontSubstitutions();
    // The narrow classic sans face takes Liberation Sans, the wide Verdana DejaVu Sans; both are
    // installed with the build's dependencies (scripts/deps.sh), so a missing one fails here. A
    // desktop that has a layout face itself keeps it.
    const struct {
        QString family;
        QString mapsTo;
    } cases[] = {
        {kSansSerifFamily, QStringLiteral("Liberation Sans")},
        {kVerdanaFamily, QStringLiteral("DejaVu Sans")},
    };
    for (const auto& c : cases) {
        // The expected face is the layout face itself when the desktop has it, and the mapped face
        // otherwise.
        const QString expected = QFontDatabase::hasFamily(c.family) ? c.family : c.mapsTo;
        ASSERT_TRUE(QFontDatabase::hasFamily(expected))
            << expected.toStdString() << " is not installed (scripts/deps.sh installs it)";
        const QFont font = LayoutFont(c.family, kPixels8_25pt, true);
        EXPECT_EQ(font.pixelSize(), 11);
        EXPECT_TRUE(font.bold());
        // QFontInfo reports the face that was actually matched, so this checks that the
        // substitution installed above took effect.
        EXPECT_EQ(QFontInfo(font).family(), expected) << c.family.toStdString();
    }
    EXPECT_EQ(DefaultFont().pixelSize(), 11);
    // The second DefaultFont argument turns on underline.
    EXPECT_TRUE(DefaultFont(false, true).underline());
    EXPECT_EQ(LayoutFont(kVerdanaFamily, kPixels6_75pt).pixelSize(), 9);
}

} // namespace
} // namespace korvell
