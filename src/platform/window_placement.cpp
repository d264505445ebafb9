#include "platform/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace korvell {

void CentreOnScreen(QWidget* window) {
    const QScreen* screen =
        window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect client = window->geometry();
    client.moveCenter(screen->availableGeometry().center());
    // move() places the frame: keep the frame's margins as they are now.
    window->move(client.topLeft() - (window->geometry().topLeft() - window->pos()));
}

} // namespace korvell
