/*
 * Holds the mouse for a capture through a 1 x 1 tool window placed off the screen. Start shows
 * that window and gives it an active grab. The window swallows presses and turns each release into
 * the owner's Released signal with its button. Stop releases the grab and hides the window.
 */
#include "ui/capture/capture_pointer_grab.h"

#include <QMouseEvent>
#include <QWidget>

namespace korvell {

namespace {

class GrabWindow final : public QWidget {
public:
    explicit GrabWindow(CapturePointerGrab& owner)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                               Qt::WindowDoesNotAcceptFocus),
          m_owner(owner) {
        setObjectName(QStringLiteral("CapturePointerGrab"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setCursor(Qt::CrossCursor);
        // Off every screen, so the window takes the grab without being seen.
        setGeometry(-100, -100, 1, 1);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        emit m_owner.Released(event->button());
    }

private:
    CapturePointerGrab& m_owner;
};

} // namespace

CapturePointerGrab::CapturePointerGrab(QObject* parent) : QObject(parent) {}

CapturePointerGrab::~CapturePointerGrab() {
    // The QPointer gives null if the window was already destroyed.
    delete m_window.data();
}

void CapturePointerGrab::Start() {
    if (m_window.isNull()) {
        // Created once and reused by later Starts.
        m_window = new GrabWindow(*this);
    }
    m_window->show();
    m_window->grabMouse(Qt::CrossCursor);
    m_active = true;
}

void CapturePointerGrab::Stop() {
    // Does nothing unless a Start is pending, so repeated ends are harmless.
    if (!m_active) {
        return;
    }
    m_active = false;
    if (!m_window.isNull()) {
        m_window->releaseMouse();
        m_window->hide();
    }
}

} // namespace korvell
