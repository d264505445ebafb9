/*
 * A push button that reports the press and release of any mouse button, re-emits clicked as Click,
 * and clicks at once on Enter.
 */
#include "ui/widgets/chameleon_button.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace korvell {

ChameleonButton::ChameleonButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    connect(this, &QPushButton::clicked, this, &ChameleonButton::Click);
}

void ChameleonButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Only plain Enter, keypad Enter included, is handled here; Space and modified keys keep the
    // base behaviour.
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QPushButton::keyPressEvent(event); // Space clicks on its release, as on every button
        return;
    }
    event->accept();
    // Auto-repeat is swallowed, so holding Enter gives a single click.
    if (!event->isAutoRepeat()) {
        click();
    }
}

void ChameleonButton::mousePressEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    // The base handles the press before MouseDown is emitted.
    QPushButton::mousePressEvent(event);
    event->accept(); // keep the mouse for the release whichever button was pressed
    emit MouseDown(button);
}

void ChameleonButton::mouseReleaseEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    QPushButton::mouseReleaseEvent(event);
    event->accept();
    emit MouseUp(button);
}

} // namespace korvell
