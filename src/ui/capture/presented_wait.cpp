#include "ui/capture/presented_wait.h"

#include <QTimer>

#include <algorithm>

namespace korvell {

namespace {

// Frames presented before a window counts as shown: the first may be presented as the
// compositor schedules it rather than once it is on the display.
constexpr int kFramesToPresent = 2;

// Asks for the window's next frame from the event loop, once the frame it draws now has gone out.
void RequestUpdateSoon(const QPointer<QWindow>& window) {
    QTimer::singleShot(0, window.data(), [window] {
        if (!window.isNull()) {
            window->requestUpdate();
        }
    });
}

} // namespace

PresentedWait::PresentedWait(QObject* parent) : QObject(parent) {
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    m_deadline->setInterval(kDeadline);
    connect(m_deadline, &QTimer::timeout, this, &PresentedWait::Finish);
}

void PresentedWait::Start(const std::vector<QWindow*>& windows, std::function<void()> then,
                          Ready ready) {
    Stop();
    m_then = std::move(then);
    m_ready =
        ready ? std::move(ready) : Ready([](const QWindow& window) { return window.isExposed(); });
    for (QWindow* window : windows) {
        if (window != nullptr) {
            m_windows.push_back({window, kFramesToPresent});
            window->installEventFilter(this);
        }
    }
    m_deadline->start();
    for (Waited& waited : m_windows) {
        Check(waited);
    }
    if (m_windows.empty()) {
        Finish();
    }
}

void PresentedWait::Stop() {
    m_deadline->stop();
    for (const Waited& waited : m_windows) {
        if (!waited.window.isNull()) {
            waited.window->removeEventFilter(this);
        }
    }
    m_windows.clear();
    m_then = nullptr;
}

// Once a window is ready, each frame asked for comes (as an update request) only when the
// compositor has presented the frame before it.
void PresentedWait::Check(Waited& waited) {
    if (waited.counting || waited.window.isNull() || !m_ready(*waited.window)) {
        return;
    }
    waited.counting = true;
    RequestUpdateSoon(waited.window);
}

bool PresentedWait::eventFilter(QObject* watched, QEvent* event) {
    const auto found = std::find_if(m_windows.begin(), m_windows.end(),
                                    [watched](const Waited& w) { return w.window == watched; });
    if (found == m_windows.end()) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::UpdateRequest:
        if (found->counting && --found->framesLeft > 0) {
            RequestUpdateSoon(found->window);
        }
        break;
    case QEvent::Expose:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        // After the window's own handling of the event, which may be what makes it ready.
        QTimer::singleShot(0, this, [this, window = found->window] {
            for (Waited& waited : m_windows) {
                if (waited.window == window) {
                    Check(waited);
                }
            }
        });
        break;
    default:
        break;
    }
    const bool shown = std::all_of(m_windows.begin(), m_windows.end(), [](const Waited& w) {
        return w.window.isNull() || (w.counting && w.framesLeft <= 0);
    });
    if (shown) {
        // Run from the event loop, never from inside the window system's event.
        QTimer::singleShot(0, this, &PresentedWait::Finish);
    }
    return QObject::eventFilter(watched, event);
}

void PresentedWait::Finish() {
    std::function<void()> then = std::move(m_then);
    Stop();
    if (then) {
        then();
    }
}

} // namespace korvell
