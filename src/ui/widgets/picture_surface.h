#pragma once

#include "colour/colour.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <functional>

namespace korvell {

// A drawable, pixel-readable surface with a persistent image. The image covers the inner
// drawing area (the widget less its border); drawing and reading use the surface's own logical
// units (pixels, twips or a user scale over the inner area), and mouse positions are reported
// in them too.
//
// Container model: a back colour and an optional background picture; Clear() paints the back
// colour and then the picture at its own size from the top-left corner.
class PictureSurface : public QWidget {
    Q_OBJECT
public:
    static constexpr double kTwipsPerPixel = 15.0;

    explicit PictureSurface(QWidget* parent = nullptr);

    // Width of the sunken 3D border on each side, 0 for none.
    void SetBorder(int width);
    int Border() const { return m_border; }
    QSize InnerSize() const;

    // The back colour; setting it clears the image to it (the background picture stays).
    void SetBackColor(PackedColor colour);
    PackedColor BackColor() const { return m_backColour; }

    // Logical units over the inner area.
    void SetPixelUnits();
    void SetTwipUnits();
    void SetUserScale(double width, double height);
    QSizeF ScaleSize() const; // logical width and height of the inner area

    double OuterWidthTwips() const { return width() * kTwipsPerPixel; }
    double OuterHeightTwips() const { return height() * kTwipsPerPixel; }

    // Fills the rectangle between two corners in logical units, corners included.
    void FillRect(double x1, double y1, double x2, double y2, PackedColor colour);
    // The colour of the image at a logical point; -1 outside the image.
    PackedColor Point(double x, double y) const;

    void SetBackgroundPicture(const QImage& picture); // replaces it, then clears
    void RemoveBackgroundPicture();                   // drops it without clearing
    bool HasBackgroundPicture() const { return !m_background.isNull(); }
    const QImage& BackgroundPicture() const { return m_background; }
    void Clear();

    // A copy of the whole current image.
    QImage Image() const;
    // Direct access for writers that draw into the image; call ImageChanged() afterwards.
    QImage& MutableImage();
    void ImageChanged();

    // Ends the pointer capture the press gave this surface: until the next press, moves and
    // releases outside the surface no longer reach it.
    void ReleaseCapture();

    // What assistive technology says about the surface besides its name (the colour it shows,
    // the cell under the keyboard marker), asked afresh each time; none by default. A change of
    // the image is announced as a change of the description.
    void SetDescriber(std::function<QString()> describer);
    QString SpokenDescription() const;

    // Logical position of a point in widget pixels, and back.
    QPointF ToLogical(const QPointF& widgetPos) const;
    QPoint ToPixel(double x, double y) const; // image pixel of a logical point

signals:
    void MouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, QPointF position);
    void MouseMove(Qt::MouseButtons buttons, QPointF position);
    void MouseUp(Qt::MouseButton button, Qt::MouseButtons buttons, QPointF position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Units { Pixels, Twips, User };

    void EnsureImage() const;
    double PixelsPerUnitX() const;
    double PixelsPerUnitY() const;
    bool CaptureLostFor(const QPointF& widgetPos) const;
    void AnnounceChange();

    int m_border = 0;
    PackedColor m_backColour = 0x00FFFFFF;
    Units m_units = Units::Pixels;
    QSizeF m_userScale{1.0, 1.0};
    QImage m_background;
    mutable QImage m_image;
    bool m_captureReleased = false;
    std::function<QString()> m_describer;
};

} // namespace korvell
