#include "ui/widgets/link_label.h"

#include "ui/widgets/widget_colours.h"

#include "artwork_resources.h"

#include <QCursor>
#include <QPixmap>

#include <QMouseEvent>

namespace korvell {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
}

QCursor HandCursor() {
    const QPixmap hand(QString::fromLatin1(artwork::kHandCursor));
    if (hand.isNull()) {
        return QCursor(Qt::PointingHandCursor);
    }
    return QCursor(hand, artwork::kHandHotSpotX, artwork::kHandHotSpotY);
}

void StyleAsLink(QLabel* link, QFont font, const QColor& colour) {
    font.setUnderline(true);
    link->setFont(font);
    SetTextColour(link, colour);
    link->setCursor(HandCursor());
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
    }
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
    }
    event->accept();
    if (click) {
        emit Click();
    }
}

} // namespace korvell
