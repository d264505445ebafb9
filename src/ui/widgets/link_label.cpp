#include "ui/widgets/link_label.h"

#include "ui/widgets/widget_colours.h"

#include "artwork_resources.h"

#include "ui/accessibility/accessible_controls.h"

#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace korvell {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    InstallAccessibleControls();
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::TabFocus);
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

void LinkLabel::focusInEvent(QFocusEvent* event) {
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        m_showFocus = true;
        break;
    case Qt::ActiveWindowFocusReason:
        // The window (re)gained the focus: the frame stays as the user last saw it, hidden when
        // the window has just opened.
        break;
    default:
        m_showFocus = false;
        break;
    }
    QLabel::focusInEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    if (!m_showFocus) {
        m_showFocus = true; // the user is at the keyboard: show where its keys go
        update();
    }
    const int key = event->key();
    const bool activates = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // Keypad Enter comes with the keypad modifier; any other modifier is someone else's shortcut.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!activates || !plain) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!event->isAutoRepeat()) {
        Activate();
    }
}

void LinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus() || !m_showFocus) {
        return;
    }
    // Dotted, in the link's own colour, just inside the label.
    QPainter painter(this);
    QPen pen(palette().color(foregroundRole()), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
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
