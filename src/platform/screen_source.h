#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <Qt>

class QWidget;

namespace korvell {

class SnapshotScreen;

// The screen as a copy source, in screen pixels (the device's own pixels, whatever the
// window system's scale factor), with the origin at the top-left corner of the primary display.
class ScreenSource {
public:
    virtual ~ScreenSource() = default;

    // False where the screen's pixels cannot be read at all (no X server, or a Wayland session
    // that shows only blank X windows); a capture then has nothing honest to show.
    virtual bool CanReadScreen() const = 0;

    // The bounding rectangle of every display, in screen pixels.
    virtual QRect DesktopRect() const = 0;

    // Where the pointer is now, in screen pixels.
    virtual QPoint PointerPosition() const = 0;

    // The mouse buttons held down now anywhere on the desktop, not only over our windows.
    virtual Qt::MouseButtons ButtonState() const = 0;

    // Whether the topmost window at the screen point is the window of `widget` and the point
    // lies inside the widget's visible rectangle.
    virtual bool IsWidgetAt(const QWidget& widget, QPoint screenPoint) const = 0;

    // Copies the screen rectangle `source` into the whole of `destination`, scaled separately
    // in x and y by nearest neighbour. The rectangle is taken as it stands (neither moved nor
    // clipped); the parts outside every display come out black. Returns false, leaving the
    // destination untouched, when the screen refuses the read.
    virtual bool StretchCopy(const QRect& source, QImage& destination) = 0;

    // Where the screen can be read only as one frozen picture taken at the start of a capture,
    // the way to take it; null where the screen is read live.
    virtual SnapshotScreen* Snapshots() { return nullptr; }
};

} // namespace korvell
