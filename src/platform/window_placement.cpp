#include "platform/window_placement.h"

#include <QEvent>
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

namespace {

// Watches one window until it first shows, then goes.
class FirstShowCentring : public QObject {
public:
    explicit FirstShowCentring(QWidget* window) : QObject(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            CentreOnScreen(static_cast<QWidget*>(watched));
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void CentreOnFirstShow(QWidget* window) {
    new FirstShowCentring(window);
}

} // namespace korvell
