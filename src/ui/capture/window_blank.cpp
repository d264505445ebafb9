#include "ui/capture/window_blank.h"

#include "shell/animation_clock.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace korvell {

namespace {
constexpr int kFrameMs = 16;
} // namespace

WindowBlank::WindowBlank(QWidget& window) : QObject(&window), m_window(window) {
    m_window.setAttribute(Qt::WA_TranslucentBackground);
    m_window.installEventFilter(this);
}

WindowDuringSnapshot WindowDuringSnapshotOn(const DesktopKind& desktop) {
    switch (desktop.display) {
    case DesktopKind::Display::Wayland:
        return desktop.fullScreenShowsBeneath ? WindowDuringSnapshot::BecomesFrozenDesktop
                                              : WindowDuringSnapshot::BecomesFrozenDesktopOnceTaken;
    case DesktopKind::Display::Xwayland:
        // KWin draws its title bar, border and shadow around a blank X window as well, and they
        // would be in the picture; full screen, the window has none there either.
        return desktop.fullScreenShowsBeneath ? WindowDuringSnapshot::BecomesFrozenDesktop
                                              : WindowDuringSnapshot::StayBlank;
    case DesktopKind::Display::X11:
    case DesktopKind::Display::Other:
        break;
    }
    return WindowDuringSnapshot::Hide;
}

void WindowBlank::FadeOut(AnimationClock& clock, int durationMs) {
    if (m_active || !m_window.isVisible()) {
        return;
    }
    const std::int64_t start = clock.NowMs(); // the fade's time includes setting it up
    WatchFrame();
    m_picture = m_window.grab().toImage();
    m_focus = QApplication::focusWidget();
    m_active = true;
    m_opacity = 1.0;
    // A window that fills its background is taken as opaque: its transparent pixels would show
    // black. The picture stands in for the background meanwhile.
    m_fillsBackground = m_window.autoFillBackground();
    m_window.setAutoFillBackground(false);
    SetChildrenShown(false); // the picture stands in for them
    SetTakesInput(false);
    for (;;) {
        const std::int64_t elapsed = clock.NowMs() - start;
        if (elapsed >= durationMs || !m_active) {
            break;
        }
        m_opacity = 1.0 - static_cast<double>(elapsed) / durationMs;
        m_window.update();
        clock.WaitFrame(static_cast<int>(std::min<std::int64_t>(kFrameMs, durationMs - elapsed)));
    }
    m_opacity = 0.0;
    m_picture = QImage();
    m_window.repaint();
}

bool WindowBlank::DropOwnFrame() {
    QWindow* handle = m_window.windowHandle();
    // Only Qt's Wayland platform draws a frame itself; elsewhere the frame is the window
    // manager's (or, offscreen, stands for one).
    if (!m_active || handle == nullptr || handle->frameMargins().isNull() ||
        !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return false;
    }
    handle->setFlag(Qt::FramelessWindowHint, true);
    m_frameDropped = true;
    return true;
}

void WindowBlank::Restore() {
    if (!m_active) {
        return;
    }
    m_active = false;
    if (m_frameDropped) {
        m_frameDropped = false;
        if (QWindow* handle = m_window.windowHandle()) {
            handle->setFlag(Qt::FramelessWindowHint, false);
        }
    }
    m_picture = QImage();
    m_window.setAutoFillBackground(m_fillsBackground);
    SetTakesInput(true);
    SetChildrenShown(true);
    m_window.update();
    if (!m_focus.isNull()) {
        m_focus->setFocus();
    }
}

void WindowBlank::SetChildrenShown(bool shown) {
    if (!shown) {
        m_hiddenChildren.clear();
        for (QWidget* child : m_window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisibleTo(&m_window) && !child->isWindow()) {
                m_hiddenChildren.emplace_back(child);
                child->hide();
            }
        }
        return;
    }
    for (const QPointer<QWidget>& child : m_hiddenChildren) {
        if (!child.isNull()) {
            child->show();
        }
    }
    m_hiddenChildren.clear();
}

void WindowBlank::SetTakesInput(bool takes) {
    if (QWindow* handle = m_window.windowHandle()) {
        handle->setFlag(Qt::WindowTransparentForInput, !takes);
    }
}

// Qt's Wayland platform draws the window into a new, empty buffer each time its own frame comes or
// goes (leaving full screen brings it back), but draws there only what is marked as changed: the
// window would show its frame around holes. Every widget is drawn again whenever the frame
// changes.
void WindowBlank::WatchFrame() {
    QWindow* handle = m_window.windowHandle();
    if (handle == nullptr || handle == m_frameWatched) {
        return;
    }
    if (!m_frameWatched.isNull()) {
        m_frameWatched->removeEventFilter(this);
    }
    m_frameWatched = handle;
    m_frame = handle->frameMargins();
    handle->installEventFilter(this);
}

// The window's background, or while blank its fading picture and then nothing at all.
bool WindowBlank::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_frameWatched.data()) {
        switch (event->type()) {
        case QEvent::Expose:
        case QEvent::UpdateRequest:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            if (const QMargins frame = m_frameWatched->frameMargins(); frame != m_frame) {
                m_frame = frame;
                // Marking the window alone is not enough: the widgets that paint their whole
                // area would be taken as still drawn.
                m_window.update();
                for (QWidget* widget : m_window.findChildren<QWidget*>()) {
                    widget->update();
                }
            }
            break;
        default:
            break;
        }
        return false;
    }
    if (watched != &m_window || event->type() != QEvent::Paint) {
        return QObject::eventFilter(watched, event);
    }
    QPainter painter(&m_window);
    const QRect area = static_cast<QPaintEvent*>(event)->rect();
    if (!m_active) {
        if (m_window.autoFillBackground()) {
            painter.fillRect(area, m_window.palette().brush(m_window.backgroundRole()));
        }
        return false; // the window paints the rest itself
    }
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(area, Qt::transparent);
    if (!m_picture.isNull() && m_opacity > 0.0) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(m_opacity);
        painter.drawImage(m_window.rect(), m_picture);
    }
    return true;
}

} // namespace korvell
