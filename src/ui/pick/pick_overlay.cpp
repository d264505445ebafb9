#include "ui/pick/pick_overlay.h"

#include "ui/pick/magnifier.h"

#include <QPaintEvent>
#include <QPainter>

namespace korvell {

PickOverlay::PickOverlay(const QImage& desktop, const QRect& part, QScreen* screen,
                         const Magnifier& magnifier)
    : CaptureOverlay(desktop, part, screen), m_magnifier(magnifier) {
    setObjectName(QStringLiteral("PickOverlay"));
    setWindowTitle(QString::fromLatin1(kCaption)); // what a task switcher shows meanwhile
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
    m_box = target ? m_magnifier.Place(target->local.toPoint(), rect()) : QRect();
    if (target) {
        // Drawn once here, into a picture of its own, and only copied when the window paints.
        const qreal ratio = devicePixelRatioF();
        if (m_lens.size() != m_box.size() * ratio) {
            m_lens = QImage(m_box.size() * ratio, QImage::Format_RGB32);
            m_lens.setDevicePixelRatio(ratio);
        }
        QPainter painter(&m_lens);
        m_magnifier.Paint(painter, QRect(QPoint(), m_box.size()), Desktop(), target->centre,
                          target->code, target->colour);
    }
    // The old place shows the desktop again, the new one the magnifier.
    update(before.united(m_box));
}

void PickOverlay::paintEvent(QPaintEvent* event) {
    CaptureOverlay::paintEvent(event);
    if (m_box.isEmpty() || !event->rect().intersects(m_box)) {
        return;
    }
    QPainter painter(this);
    painter.drawImage(m_box.topLeft(), m_lens);
}

} // namespace korvell
