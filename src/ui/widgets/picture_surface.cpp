/*
 * Keeps a persistent RGB32 image the size of the widget's inner area and maps logical coordinates
 * onto it. ScaleSize gives the logical extent for the current units, and PixelsPerUnitX/Y divide
 * the inner size by it. ToPixel and ToLogical use those ratios, and ToLogical also removes the
 * border offset. Every drawing and reading call goes through EnsureImage first, which rebuilds the
 * image after a resize and keeps earlier pixels. Mouse events are passed on as signals in logical
 * units, and image changes are announced to assistive technology when a describer is set.
 */
#include "ui/widgets/picture_surface.h"

#include "platform/qt_colour.h"
#include "ui/accessibility/accessible_controls.h"

#include <QAccessible>

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace korvell {

namespace {

// Logical coordinates that come from pixel positions carry float rounding; a point belongs to
// the pixel it lies in, allowing that much slack.
int PixelOf(double v) {
    // The 1e-4 slack puts a value such as 2.99995 into pixel 3. The clamp keeps products far
    // outside any image, infinities included, within int range before the cast.
    const double p = std::floor(v + 1e-4);
    return static_cast<int>(std::clamp(p, -1.0e9, 1.0e9));
}

} // namespace

PictureSurface::PictureSurface(QWidget* parent) : QWidget(parent) {
    InstallAccessibleControls();
    // Tells Qt that the paint event draws the widget itself, so no background is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureSurface::SetBorder(int width) {
    // Negative widths become 0. The image follows the new inner size at its next EnsureImage.
    m_border = std::max(0, width);
    update();
}

QSize PictureSurface::InnerSize() const {
    // Each side loses the border: a 100x80 widget with border 2 has a 96x76 inner area, and a
    // border too wide gives 0, never a negative size.
    return QSize(std::max(0, width() - 2 * m_border), std::max(0, height() - 2 * m_border));
}

void PictureSurface::SetBackColor(PackedColor colour) {
    // Only the low 24 bits are kept. The fill erases everything drawn, including a background
    // picture painted by Clear, though m_background itself is kept.
    m_backColour = colour & 0x00FFFFFF;
    EnsureImage();
    m_image.fill(ToQRgb(m_backColour));
    update();
    AnnounceChange();
}

void PictureSurface::SetPixelUnits() {
    m_units = Units::Pixels;
}
void PictureSurface::SetTwipUnits() {
    m_units = Units::Twips;
}

void PictureSurface::SetUserScale(double width, double height) {
    m_units = Units::User;
    m_userScale = QSizeF(width, height);
}

QSizeF PictureSurface::ScaleSize() const {
    const QSize inner = InnerSize();
    switch (m_units) {
    case Units::Pixels:
        return QSizeF(inner);
    case Units::Twips:
        // Twips scale the inner pixel size by 15, so a 96-pixel-wide area is 1440 twips wide.
        return QSizeF(inner) * kTwipsPerPixel;
    case Units::User:
        break;
    }
    // User units return the scale as set, whatever the inner size.
    return m_userScale;
}

double PictureSurface::PixelsPerUnitX() const {
    const double scale = ScaleSize().width();
    // A zero scale gives 0 instead of dividing by zero. A user width of 200 over 100 inner pixels
    // gives 0.5 pixels per unit.
    return scale != 0.0 ? InnerSize().width() / scale : 0.0;
}

double PictureSurface::PixelsPerUnitY() const {
    const double scale = ScaleSize().height();
    return scale != 0.0 ? InnerSize().height() / scale : 0.0;
}

QPoint PictureSurface::ToPixel(double x, double y) const {
    // With 0.5 pixels per unit, logical x 7 lands at 3.5 and floors to pixel 3.
    return QPoint(PixelOf(x * PixelsPerUnitX()), PixelOf(y * PixelsPerUnitY()));
}

QPointF PictureSurface::ToLogical(const QPointF& widgetPos) const {
    const double px = PixelsPerUnitX();
    const double py = PixelsPerUnitY();
    // The border comes off first because the image is painted at border,border in widget pixels. A
    // zero ratio maps every position to 0.
    return QPointF(px != 0.0 ? (widgetPos.x() - m_border) / px : 0.0,
                   py != 0.0 ? (widgetPos.y() - m_border) / py : 0.0);
}

void PictureSurface::FillRect(double x1, double y1, double x2, double y2, PackedColor colour) {
    EnsureImage();
    // Ordering the corners lets callers pass them either way round.
    const QPoint a = ToPixel(std::min(x1, x2), std::min(y1, y2));
    const QPoint b = ToPixel(std::max(x1, x2), std::max(y1, y2));
    // Clipping drops the parts off the image; a rectangle wholly outside leaves the area empty and
    // nothing is drawn.
    const QRect area = QRect(a, b).intersected(m_image.rect()); // QRect(a, b) includes b
    if (area.isEmpty()) {
        return;
    }
    const QRgb rgb = ToQRgb(colour);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        // right() is inclusive, hence the +1. In an RGB32 image each scan line is an array of
        // QRgb.
        std::fill(line + area.left(), line + area.right() + 1, rgb);
    }
    update();
}

PackedColor PictureSurface::Point(double x, double y) const {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        // -1 means no colour here, as it does for a point off the image.
        return -1;
    }
    EnsureImage();
    const QPoint p = ToPixel(x, y);
    if (!m_image.rect().contains(p)) {
        return -1;
    }
    return FromQRgb(m_image.pixel(p));
}

void PictureSurface::SetBackgroundPicture(const QImage& picture) {
    m_background = picture;
    Clear();
}

void PictureSurface::RemoveBackgroundPicture() {
    m_background = QImage();
}

void PictureSurface::Clear() {
    EnsureImage();
    // The back colour goes down first, then the picture unscaled at 0,0. A larger picture is cut
    // off, and a smaller one leaves back colour to its right and below.
    m_image.fill(ToQRgb(m_backColour));
    if (!m_background.isNull()) {
        QPainter painter(&m_image);
        painter.drawImage(0, 0, m_background);
    }
    update();
}

QImage PictureSurface::Image() const {
    EnsureImage();
    // copy() gives a detached image, so drawing done later on either side does not show in the
    // other.
    return m_image.copy();
}

QImage& PictureSurface::MutableImage() {
    EnsureImage();
    return m_image;
}

void PictureSurface::ImageChanged() {
    update();
    AnnounceChange();
}

void PictureSurface::SetDescriber(std::function<QString()> describer) {
    m_describer = std::move(describer);
}

QString PictureSurface::SpokenDescription() const {
    return m_describer ? m_describer() : QString();
}

void PictureSurface::AnnounceChange() {
    // Nothing is sent without a describer, since there is then no description, and nothing is sent
    // while no assistive client is active.
    if (m_describer && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void PictureSurface::ReleaseCapture() {
    // This only sets a flag: CaptureLostFor weighs it against the position, and the next press
    // clears it.
    m_captureReleased = true;
}

// The image follows the inner size; what was drawn stays where it was.
void PictureSurface::EnsureImage() const {
    const QSize inner = InnerSize();
    // The image is rebuilt only when the inner size has changed or no image exists yet.
    if (m_image.size() == inner && !m_image.isNull()) {
        return;
    }
    // The image is at least 1x1, so it is never null; for an empty inner area its size differs
    // from inner, so every later call builds it again.
    QImage image(inner.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(ToQRgb(m_backColour));
    if (!m_image.isNull()) {
        QPainter painter(&image);
        // Old pixels are copied at the top-left. Growing adds back colour to the right and below,
        // and shrinking crops.
        painter.drawImage(0, 0, m_image);
    }
    m_image = image;
}

void PictureSurface::paintEvent(QPaintEvent*) {
    EnsureImage();
    QPainter painter(this);
    painter.drawImage(m_border, m_border, m_image);
    // The bevel is two one-pixel rings: the outermost ring and the ring just inside it.
    if (m_border >= 2) {
        // Sunken 3D edge: shadow and dark shadow on the top and left, light and highlight on
        // the bottom and right.
        const int w = width();
        const int h = height();
        painter.setPen(QColor(128, 128, 128));
        // The top and left lines stop short of the far corners, so the bottom-right light lines
        // own those corners.
        painter.drawLine(0, 0, w - 2, 0);
        painter.drawLine(0, 0, 0, h - 2);
        painter.setPen(QColor(64, 64, 64));
        painter.drawLine(1, 1, w - 3, 1);
        painter.drawLine(1, 1, 1, h - 3);
        painter.setPen(QColor(255, 255, 255));
        painter.drawLine(0, h - 1, w - 1, h - 1);
        painter.drawLine(w - 1, 0, w - 1, h - 1);
        painter.setPen(QColor(212, 208, 200));
        painter.drawLine(1, h - 2, w - 2, h - 2);
        painter.drawLine(w - 2, 1, w - 2, h - 2);
    } else if (m_border == 1) {
        // drawRect with a hairline pen spans width()-1 plus one pixel, so the black frame stays
        // inside the widget.
        painter.setPen(QColor(0, 0, 0));
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
}

bool PictureSurface::CaptureLostFor(const QPointF& widgetPos) const {
    // After a release, events inside the widget still pass; only those outside it are dropped.
    return m_captureReleased && !rect().contains(widgetPos.toPoint());
}

void PictureSurface::mousePressEvent(QMouseEvent* event) {
    // Every press restores delivery and ends any earlier ReleaseCapture.
    m_captureReleased = false;
    emit MouseDown(event->button(), event->buttons(), ToLogical(event->position()));
}

void PictureSurface::mouseMoveEvent(QMouseEvent* event) {
    if (CaptureLostFor(event->position())) {
        return;
    }
    emit MouseMove(event->buttons(), ToLogical(event->position()));
}

void PictureSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (CaptureLostFor(event->position())) {
        return;
    }
    emit MouseUp(event->button(), event->buttons(), ToLogical(event->position()));
}

} // namespace korvell
