#pragma once

#include <QPushButton>

namespace korvell {

// The push button of the main window: raises press and release with the mouse button involved
// (any button, not only the left one) besides the usual click, which Space and Enter give too.
// While a button stays down after a press on it, it keeps receiving the mouse, so its release
// arrives wherever the pointer is.
class ChameleonButton : public QPushButton {
    Q_OBJECT
public:
    explicit ChameleonButton(const QString& caption = QString(), QWidget* parent = nullptr);
    // The form of the constructor Designer forms call.
    explicit ChameleonButton(QWidget* parent) : ChameleonButton(QString(), parent) {}

signals:
    void MouseDown(Qt::MouseButton button);
    void MouseUp(Qt::MouseButton button);
    void Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace korvell
