#pragma once

// Input and window helpers shared by the window tests.

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QTest>
#include <QWidget>

namespace korvell::test {

// A mouse event sent straight to a widget (no window system in between), position in the
// widget's pixels. Use QTest::mouse* through the window handle where the widget under the
// pointer matters.
inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), widget->mapToGlobal(QPointF(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Shows a top-level window and waits until it has the keyboard: key events and focus changes
// only behave as on the desktop in the active window.
[[nodiscard]] inline bool ShowAndActivate(QWidget* window) {
    window->show();
    window->raise();
    QApplication::setActiveWindow(window);
    window->activateWindow();
    return QTest::qWaitForWindowExposed(window) && QTest::qWaitForWindowActive(window);
}

} // namespace korvell::test
