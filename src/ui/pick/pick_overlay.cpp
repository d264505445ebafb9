#include "ui/pick/pick_overlay.h"

#include "ui/pick/magnifier.h"

#include <QPaintEvent>
#include <QPainter>

namespace korvell {

PickOverlay::PickOverlay(const QImage& desktop, const QRect& part, QScreen* screen,
                         const Magnifier& magnifier)
    : CaptureOverlay(desktop, part, screen), m_desktop(desktop), m_magnifier(magnifier) {
    setObjectName(QStringLiteral("PickOverlay"));
    setWindowTitle(QStringLiteral("Pick a Color")); // what a task switcher shows meanwhile
}

QPointF PickOverlay::LocalPoint(QPoint desktopPixel) const {
    const QPoint inPart = desktopPixel - Part().topLeft();
    if (Part().isEmpty()) {
        return {};
    }
    return {(inPart.x() + 0.5) * width() / Part().width(),
            (inPart.y() + 0.5) * height() / Part().height()};
}

void PickOverlay::ShowMagnifier(std::optional<Target> target) {
    const QRect before = m_box;
    m_target = std::move(target);
    m_box = m_target ? m_magnifier.Place(m_target->local.toPoint(), rect()) : QRect();
    // The old place shows the desktop again, the new one the magnifier.
    update(before.united(m_box));
}

void PickOverlay::paintEvent(QPaintEvent* event) {
    CaptureOverlay::paintEvent(event);
    if (!m_target || !event->rect().intersects(m_box)) {
        return;
    }
    QPainter painter(this);
    m_magnifier.Paint(painter, m_box, m_desktop, m_target->centre, m_target->code,
                      m_target->colour);
}

} // namespace korvell
