#pragma once

#include "ui/capture/capture_overlay.h"

#include <QColor>
#include <QString>

#include <optional>

namespace korvell {

class Magnifier;

// The frozen desktop over one display while picking, with the magnifier beside the pick point
// when the pick point is on this display.
class PickOverlay : public CaptureOverlay {
    Q_OBJECT
public:
    // `desktop` is the whole frozen desktop (the magnifier may show pixels of the next display);
    // `part` the rectangle of it that shows `screen`.
    PickOverlay(const QImage& desktop, const QRect& part, QScreen* screen,
                const Magnifier& magnifier);

    // The windows' caption once there is a picture to pick from.
    static constexpr const char* kCaption = "Pick a Color";

    // Where on this window a desktop pixel's middle is.
    QPointF LocalPoint(QPoint desktopPixel) const;

    // Shows the magnifier for the pick point at `local` (this window's coordinates) over the
    // desktop pixel `centre`, or hides it (nullopt); repaints only what changed.
    struct Target {
        QPointF local;
        QPoint centre;
        QString code;
        QColor colour;
    };
    void ShowMagnifier(std::optional<Target> target);
    // Where the magnifier is drawn now; empty when it is not.
    QRect MagnifierRect() const { return m_box; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Magnifier& m_magnifier;
    QRect m_box;   // where the magnifier is; empty while it is not shown
    QImage m_lens; // the magnifier as drawn for its place
};

} // namespace korvell
