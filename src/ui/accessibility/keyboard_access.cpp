/*
 * Adds keyboard helpers to a window: an event filter that closes it on a bare Escape, and a focus
 * frame that follows the focus onto its scroll bars and picture surfaces.
 */
#include "ui/accessibility/keyboard_access.h"

#include "ui/widgets/picture_surface.h"

#include <QApplication>
#include <QEvent>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

namespace korvell {

namespace {

// Sees the keys the window's controls leave unhandled (they travel up to the window) and the
// window's own when none of its controls has the focus.
class EscapeCloser : public QObject {
public:
    // Parented to the window, the filter is deleted with it.
    explicit EscapeCloser(QWidget* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only key presses delivered to the window itself are seen here.
        if (watched == m_window && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Escape with any modifier held passes on untouched.
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                m_window->close();
                return true;
            }
        }
        return false;
    }

private:
    QWidget* m_window;
};

bool NeedsRing(const QWidget* widget) {
    return qobject_cast<const QScrollBar*>(widget) != nullptr ||
           qobject_cast<const PictureSurface*>(widget) != nullptr;
}

} // namespace

void CloseOnEscape(QWidget* window) {
    window->installEventFilter(new EscapeCloser(window));
}

void ShowFocusRing(QWidget* window) {
    // The connection's context is the ring, so it ends when the ring is destroyed; the QPointer
    // also guards the lambda.
    QPointer<QFocusFrame> ring = new QFocusFrame(window);
    ring->hide();
    QObject::connect(
        qApp, &QApplication::focusChanged, ring, [ring, window](QWidget*, QWidget* now) {
            if (ring.isNull()) {
                return;
            }
            // Focus in another window, on another kind of control, or nowhere hides the ring.
            const bool ours = now != nullptr && now->window() == window && NeedsRing(now);
            ring->setWidget(ours ? now : nullptr);
            ring->setVisible(ours);
        });
}

} // namespace korvell
