#include "ui/capture/capture_session.h"

#include "platform/screen_source.h"
#include "platform/snapshot_screen.h"
#include "shell/cool_animate.h"
#include "ui/capture/capture_geometry.h"
#include "ui/capture/capture_overlay.h"
#include "ui/capture/capture_pointer_grab.h"
#include "ui/capture/capture_wait_notice.h"
#include "ui/capture/window_blank.h"
#include "ui/widgets/picture_surface.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtMath>

#include <algorithm>

namespace korvell {

CaptureSession::CaptureSession(CaptureParts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts)) {
    Q_ASSERT(m_parts.window != nullptr && m_parts.container != nullptr &&
             m_parts.screen != nullptr && m_parts.zoom);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("TmrGrab"));
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &CaptureSession::Step);

    m_noticeDelay = new QTimer(this);
    m_noticeDelay->setSingleShot(true);
    m_noticeDelay->setInterval(kNoticeDelay);
    connect(m_noticeDelay, &QTimer::timeout, this, &CaptureSession::ShowNotice);

    m_fade = new CoolAnimate(m_parts.window);
    m_fade->setObjectName(QStringLiteral("CoolAnimate1"));
    m_fade->SetCloseWindowEffect(1);
    m_fade->SetEffectDelay(QStringLiteral("500"));
    if (m_parts.clock) {
        m_fade->SetClock(m_parts.clock);
    }
    if (m_parts.compositorRunning) {
        m_fade->SetCompositorTest(m_parts.compositorRunning);
    }

    m_pointerGrab = new CapturePointerGrab(this);
    connect(m_pointerGrab, &CapturePointerGrab::Released, this, &CaptureSession::End);

    if (m_parts.windowDuringSnapshot != WindowDuringSnapshot::Hide) {
        m_blank = new WindowBlank(*m_parts.window); // before the window first shows
    }
}

CaptureSession::~CaptureSession() {
    WatchInput(false);
    // The frozen desktop and the notice are windows of their own: they go with the capture.
    for (const QPointer<CaptureOverlay>& overlay : m_overlays) {
        delete overlay.data();
    }
    delete m_notice.data();
}

std::vector<CaptureOverlay*> CaptureSession::Overlays() const {
    std::vector<CaptureOverlay*> shown;
    for (const QPointer<CaptureOverlay>& overlay : m_overlays) {
        if (!overlay.isNull()) {
            shown.push_back(overlay.data());
        }
    }
    return shown;
}

bool CaptureSession::Begin() {
    if (m_phase != Phase::Idle) {
        return true;
    }
    if (!m_parts.screen->CanReadScreen()) {
        return false;
    }
    if (SnapshotScreen* snapshots = m_parts.screen->Snapshots()) {
        BeginFromSnapshot(*snapshots);
        return true;
    }
    // The pointer is taken before the window hides, or X would drop the press's grab with the
    // window and the release would never come.
    m_phase = Phase::Live;
    m_pointerGrab->Start();
    m_fade->AnimateClose();
    m_timer->start();
    return true;
}

// The window fades out as for any capture (so it is not in the picture), then the desktop is
// asked for its picture. The ticks start only once the picture is shown.
void CaptureSession::BeginFromSnapshot(SnapshotScreen& snapshots) {
    m_phase = Phase::Waiting;
    m_releasedWhileWaiting = false;
    m_containerBefore = m_parts.container->Image();
    FadeWindowOut();
    if (m_phase != Phase::Waiting) {
        return;
    }
    WatchInput(true); // Escape, wherever the keyboard is
    m_noticeDelay->start();
    snapshots.TakeScreenshot(
        NewRequestOwner(), [this, &snapshots](SnapshotScreen::Outcome outcome, const QImage& shot) {
            switch (outcome) {
            case SnapshotScreen::Outcome::Done:
                if (m_releasedWhileWaiting) {
                    break; // a short click: the capture ends as soon as it could begin
                }
                ShowFrozenDesktop(snapshots, shot);
                return;
            case SnapshotScreen::Outcome::Refused:
            case SnapshotScreen::Outcome::Unavailable:
                PickThroughDesktop(snapshots);
                return;
            case SnapshotScreen::Outcome::NoAnswer:
                break;
            }
            End(); // the one deadline passed: the window comes back
        });
}

// The frozen desktop over every display, exactly as it was, pixel for pixel.
void CaptureSession::ShowFrozenDesktop(SnapshotScreen& snapshots, const QImage& desktop) {
    m_noticeDelay->stop();
    delete m_notice.data();
    snapshots.Freeze(desktop);
    m_phase = Phase::Frozen;
    m_exactlyPlaced.reset();
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect part = CaptureOverlay::PartOfScreen(desktop.size(), screen);
        if (part.isEmpty()) {
            continue;
        }
        auto* overlay = new CaptureOverlay(snapshots.FrozenImage(), part, screen);
        m_overlays.emplace_back(overlay);
        overlay->showFullScreen();
    }
    if (m_overlays.empty()) {
        End(); // nothing to show it on: nothing could end the capture either
        return;
    }
    if (const auto pixel = FrozenPixelAt(QCursor::pos())) {
        snapshots.SetPointer(*pixel);
    }
    // The button still held from the press on the capture button.
    const Qt::MouseButtons held = QGuiApplication::mouseButtons();
    snapshots.SetButtons(held);
    if (m_blank != nullptr && m_blank->Blank() && held != Qt::NoButton &&
        m_parts.windowDuringSnapshot == WindowDuringSnapshot::StayBlankUnlessHeld) {
        m_blank->Restore();
        m_parts.window->hide();
    }
    CaptureOverlay* first = m_overlays.front().data();
    first->activateWindow();
    first->setFocus();
    m_timer->start();
}

// No picture: the desktop's own colour picker, where it has one, sets the colour; the container
// keeps its image.
void CaptureSession::PickThroughDesktop(SnapshotScreen& snapshots) {
    m_noticeDelay->stop();
    delete m_notice.data();
    m_phase = Phase::Picking;
    snapshots.PickColour(NewRequestOwner(), [this](SnapshotScreen::Outcome outcome, QColor colour) {
        End();
        if (outcome == SnapshotScreen::Outcome::Done) {
            emit ColourPicked(colour);
        } else if (outcome == SnapshotScreen::Outcome::Unavailable) {
            emit ScreenUnreadable();
        }
    });
}

void CaptureSession::ShowNotice() {
    if (m_phase != Phase::Waiting || !m_notice.isNull()) {
        return;
    }
    m_notice = new CaptureWaitNotice;
    connect(m_notice.data(), &CaptureWaitNotice::Cancelled, this, &CaptureSession::Cancel);
    m_notice->show();
    m_notice->raise();
    m_notice->activateWindow();
}

QObject* CaptureSession::NewRequestOwner() {
    delete m_requests.data();
    m_requests = new QObject(this);
    return m_requests.data();
}

void CaptureSession::ButtonReleased() {
    switch (m_phase) {
    case Phase::Idle: // a release with no capture running: make sure all is as it was
    case Phase::Live: // the grab window normally reports it first
        End();
        return;
    case Phase::Waiting:
        m_releasedWhileWaiting = true;
        return;
    case Phase::Frozen:  // the input watch has it, with its place on the frozen desktop
    case Phase::Picking: // the desktop's picker has the pointer now
        return;
    }
}

void CaptureSession::Step() {
    ScreenSource& screen = *m_parts.screen;
    if (m_pointerGrab->IsActive() && screen.ButtonState() == Qt::NoButton) {
        // Every button is up but no release reached us (another program held the pointer):
        // end the capture as its release would have.
        End();
        return;
    }
    const QPoint pointer = screen.PointerPosition();
    PictureSurface& container = *m_parts.container;
    if (screen.IsWidgetAt(container, pointer)) {
        return;
    }
    container.Clear();
    const QSize area = container.InnerSize();
    const auto source =
        CaptureSourceRect(m_parts.zoom(), pointer.x(), pointer.y(), area.width(), area.height());
    if (source && screen.StretchCopy(QRect(source->x, source->y, source->width, source->height),
                                     container.MutableImage())) {
        container.ImageChanged();
    }
}

void CaptureSession::End() {
    m_timer->stop();
    m_noticeDelay->stop();
    m_pointerGrab->Stop();
    WatchInput(false);
    delete m_notice.data();
    delete m_requests.data();
    const bool fromSnapshot =
        m_phase == Phase::Waiting || m_phase == Phase::Frozen || m_phase == Phase::Picking;
    m_phase = Phase::Idle;
    if (fromSnapshot) {
        CloseFrozenDesktop();
        if (SnapshotScreen* snapshots = m_parts.screen->Snapshots()) {
            snapshots->Thaw();
        }
        m_containerBefore = QImage();
    }
    ShowWindow();
    emit Ended();
}

void CaptureSession::Cancel() {
    if (m_phase == Phase::Frozen && !m_containerBefore.isNull()) {
        m_parts.container->MutableImage() = m_containerBefore;
        m_parts.container->ImageChanged();
    }
    End();
}

void CaptureSession::CloseFrozenDesktop() {
    for (const QPointer<CaptureOverlay>& overlay : m_overlays) {
        if (!overlay.isNull()) {
            overlay->close(); // deletes itself
        }
    }
    m_overlays.clear();
}

void CaptureSession::WatchInput(bool watch) {
    if (watch == m_watchingInput || QCoreApplication::instance() == nullptr) {
        return;
    }
    m_watchingInput = watch;
    if (watch) {
        QCoreApplication::instance()->installEventFilter(this);
    } else {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

std::optional<QPoint> CaptureSession::FrozenPixelAt(QPointF global) const {
    for (const QPointer<CaptureOverlay>& overlay : m_overlays) {
        if (overlay.isNull()) {
            continue;
        }
        // The pixel under a pointer between pixels is the one it lies in, not the nearest.
        const QRect area = overlay->geometry();
        if (area.contains(QPoint(qFloor(global.x()), qFloor(global.y())))) {
            return overlay->DesktopPixel(global - area.topLeft());
        }
    }
    return std::nullopt;
}

// The frozen pixel a pointer event is over. An event on one of the frozen desktop's windows says
// exactly where it is, in the window's own coordinates. Qt then hands the same event on to the
// widget that took the press with its place on the desktop rounded to whole pixels (a Wayland
// pointer's place has fractions), which may be the next pixel: that second delivery leaves the
// pointer where the first put it.
std::optional<QPoint> CaptureSession::FrozenPixelOf(const QObject* watched,
                                                    const QMouseEvent& mouse) {
    const std::pair<quint64, QEvent::Type> stamp(mouse.timestamp(), mouse.type());
    for (const QPointer<CaptureOverlay>& overlay : m_overlays) {
        if (!overlay.isNull() &&
            (watched == overlay.data() || watched == overlay->windowHandle())) {
            m_exactlyPlaced = stamp;
            return overlay->DesktopPixel(mouse.position());
        }
    }
    if (m_exactlyPlaced == stamp) {
        return std::nullopt;
    }
    return FrozenPixelAt(mouse.globalPosition());
}

// While the desktop is taken, the pointer and the keys count wherever they arrive: on Wayland
// the compositor gives the moves and the release to the frozen desktop's surface, but Qt still
// hands them to the button that took the press, in coordinates of the hidden window. Their
// place on the desktop says which frozen pixel they are over. The same event may pass here once
// for its window and once for each widget it is offered to, so each step is idempotent. The
// events go on to their widgets: the button must see its release as well.
bool CaptureSession::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            (m_phase == Phase::Waiting || m_phase == Phase::Frozen)) {
            Cancel();
            return true;
        }
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        if (m_phase == Phase::Waiting && event->type() == QEvent::MouseButtonRelease) {
            m_releasedWhileWaiting = true; // delivered wherever the desktop put it
            break;
        }
        if (m_phase != Phase::Frozen) {
            break;
        }
        SnapshotScreen* snapshots = m_parts.screen->Snapshots();
        if (snapshots == nullptr) {
            break;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (const auto pixel = FrozenPixelOf(watched, *mouse)) {
            snapshots->SetPointer(*pixel);
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            End();
        } else {
            snapshots->SetButtons(mouse->buttons());
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// The window's fade: hidden at its end, or left on the screen blank where it must keep its place.
void CaptureSession::FadeWindowOut() {
    if (m_blank == nullptr) {
        m_fade->AnimateClose();
        return;
    }
    const auto duration = EffectDelayMs(m_fade->EffectDelay());
    m_blank->FadeOut(m_fade->Clock(), std::max(duration.value_or(0), 0));
}

void CaptureSession::ShowWindow() {
    QWidget* window = m_parts.window;
    if (m_blank != nullptr && m_blank->Blank()) {
        m_blank->Restore();
        window->raise();
        window->activateWindow();
        return;
    }
    if (window->isVisible()) {
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace korvell
