#include "ui/widgets/chameleon_button.h"

#include <QMouseEvent>

namespace korvell {

ChameleonButton::ChameleonButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    connect(this, &QPushButton::clicked, this, &ChameleonButton::Click);
}

void ChameleonButton::mousePressEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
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
