#include "ui/capture/capture_session.h"

#include "platform/screen_source.h"
#include "platform/snapshot_screen.h"
#include "shell/cool_animate.h"
#include "ui/capture/capture_geometry.h"
#include "ui/capture/capture_overlay.h"
#include "ui/capture/capture_pointer_grab.h"
#include "ui/capture/presented_wait.h"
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
#include <utility>

namespace korvell {

CaptureSession::CaptureSession(CaptureParts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts)) {
    Q_ASSERT(m_parts.zoom);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("TmrGrab"));
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &CaptureSession::Step);

    m_frozen = new FrozenDesktop(
        [this](const QRect& part, QScreen* screen) {
            return new CaptureOverlay(m_parts.screen->Snapshots()->FrozenImage(), part, screen);
        },
        this);
    connect(m_frozen, &FrozenDesktop::PictureCame, this, [this](const QImage& shot) {
        if (m_parts.windowDuringSnapshot == WindowDuringSnapshot::BecomesFrozenDesktopOnceTaken &&
            !m_releasedWhileWaiting) {
            BecomeFullScreen([this, shot] { ShowFrozenDesktop(shot); });
            return;
        }
        ShowFrozenDesktop(shot);
    });
    connect(m_frozen, &FrozenDesktop::ColourPicked, this, [this](QColor colour) {
        End();
        emit ColourPicked(colour);
    });
    connect(m_frozen, &FrozenDesktop::Refused, this, &CaptureSession::End);
    connect(m_frozen, &FrozenDesktop::NoticeCancelled, this, &CaptureSession::Cancel);
    connect(m_frozen, &FrozenDesktop::Failed, this, [this](FrozenDesktopFailure failure) {
        End(); // the window comes back
        if (failure == FrozenDesktopFailure::Unreadable) {
            emit ScreenUnreadable();
        }
    });

    m_fade = new CoolAnimate(&*m_parts.window);
    m_fade->setObjectName(QStringLiteral("CoolAnimate1"));
    m_fade->SetCloseWindowEffect(1);
    m_fade->SetEffectDelay(QStringLiteral("500"));
    if (m_parts.clock) {
        m_fade->SetClock(m_parts.clock);
    }
    if (m_parts.compositorRunning) {
        m_fade->SetCompositorTest(m_parts.compositorRunning);
    }

    m_presented = new PresentedWait(this);

    m_pointerGrab = new CapturePointerGrab(this);
    connect(m_pointerGrab, &CapturePointerGrab::Released, this, &CaptureSession::End);

    if (m_parts.windowDuringSnapshot != WindowDuringSnapshot::Hide) {
        m_blank = new WindowBlank(*m_parts.window); // before the window first shows
    }
}

CaptureSession::~CaptureSession() {
    WatchInput(false);
    // The frozen desktop's windows and the notice go with the capture.
    delete m_frozen;
}

std::vector<CaptureOverlay*> CaptureSession::Overlays() const {
    return m_frozen->Windows();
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
    if (!m_redrawnOnExpose.isNull()) {
        m_redrawnOnExpose->removeEventFilter(this);
        m_redrawnOnExpose = nullptr;
    }
    FadeWindowOut();
    if (m_phase != Phase::Waiting) {
        return;
    }
    WatchInput(true); // Escape, wherever the keyboard is
    if (m_parts.windowDuringSnapshot == WindowDuringSnapshot::BecomesFrozenDesktopOnceTaken &&
        m_blank->DropOwnFrame()) {
        // The frame the window draws itself would be in the picture: it is taken once the
        // desktop shows the window without it.
        m_presented->Start(
            {m_parts.window->windowHandle()},
            [this, &snapshots] {
                if (m_phase == Phase::Waiting) {
                    m_frozen->Request(snapshots);
                }
            },
            [](const QWindow& shown) {
                return shown.isExposed() && shown.frameMargins().isNull();
            });
        return;
    }
    if (m_parts.windowDuringSnapshot != WindowDuringSnapshot::BecomesFrozenDesktop) {
        m_frozen->Request(snapshots);
        return;
    }
    // Full screen and blank, the window drops every decoration; the picture is taken through it
    // once the desktop shows it so. The desktop draws the pointer's cursor into its picture
    // (KWin does), so the window shows none meanwhile; the capture's ticks give the capture
    // button its cross once the picture is shown.
    QWidget& window = *m_parts.window;
    m_cursorBefore =
        window.testAttribute(Qt::WA_SetCursor) ? std::optional(window.cursor()) : std::nullopt;
    window.setCursor(CaptureOverlay::NoCursor());
    BecomeFullScreen([this, &snapshots] { m_frozen->Request(snapshots); });
}

// The window covers its display and takes the pointer again: the frozen desktop shows there inside
// it. `then` runs once the desktop shows it so, unless the capture has ended meanwhile.
void CaptureSession::BecomeFullScreen(std::function<void()> then) {
    QWidget& window = *m_parts.window;
    m_sizeLimits = {
        window.minimumSize(),
        std::exchange(m_maximumSizeToRestore, std::nullopt).value_or(window.maximumSize())};
    window.setMinimumSize(0, 0);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.windowHandle()->setFlag(Qt::WindowTransparentForInput, false);
    m_frozen->SetHost(&window);
    window.showFullScreen();
    m_presented->Start(
        {window.windowHandle()},
        [this, then = std::move(then)] {
            if (m_phase == Phase::Waiting) {
                then();
            }
        },
        [](const QWindow& shown) {
            return shown.isExposed() && shown.windowStates().testFlag(Qt::WindowFullScreen) &&
                   shown.screen() != nullptr && shown.size() == shown.screen()->size();
        });
}

// The frozen desktop over every display, exactly as it was, pixel for pixel.
void CaptureSession::ShowFrozenDesktop(const QImage& desktop) {
    if (m_releasedWhileWaiting) {
        // A short click, or a press let go before the picture could be shown (the window going
        // full screen meanwhile): the capture ends as soon as it could begin.
        End();
        return;
    }
    SnapshotScreen& snapshots = *m_parts.screen->Snapshots();
    snapshots.Freeze(desktop);
    m_phase = Phase::Frozen;
    if (!m_frozen->ShowWindows(desktop.size(), FrozenDesktop::Layout::Stretched,
                               FrozenDesktop::BeforePicture::Nothing)) {
        End(); // nothing to show it on: nothing could end the capture either
        return;
    }
    m_frozen->PutPictureIn(snapshots.FrozenImage());
    if (const auto pixel = m_frozen->PixelAt(QCursor::pos())) {
        snapshots.SetPointer(*pixel);
    }
    // The button still held from the press on the capture button.
    snapshots.SetButtons(QGuiApplication::mouseButtons());
    m_timer->start();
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
    case Phase::Frozen: // the input watch has it, with its place on the frozen desktop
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
    m_pointerGrab->Stop();
    WatchInput(false);
    const bool fromSnapshot = m_phase == Phase::Waiting || m_phase == Phase::Frozen;
    m_phase = Phase::Idle;
    m_frozen->Close();
    if (fromSnapshot) {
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

// While the desktop is taken, the pointer and the keys count wherever they arrive: on Wayland
// the compositor gives the moves and the release to the frozen desktop's surface, but Qt still
// hands them to the button that took the press, in coordinates of the hidden window. Their
// place on the desktop says which frozen pixel they are over. The same event may pass here once
// for its window and once for each widget it is offered to, so each step is idempotent. The
// events go on to their widgets: the button must see its release as well.
bool CaptureSession::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_redrawnOnExpose.data()) {
        if (event->type() == QEvent::Expose) {
            m_parts.window->update(); // drawn as Qt handles the expose
        }
        if (event->type() == QEvent::Resize) {
            // After the window's own handling, which gives it its new size.
            QTimer::singleShot(0, this, &CaptureSession::RestoreMaximumSizeWhenBack);
        }
    }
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
        if (const auto pixel = m_frozen->PixelOf(watched, *mouse)) {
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

// The window's maximum size comes back once the desktop has given the window its own size again.
// Set while the window still has the full-screen size, it resizes the window there, and an X
// window manager then keeps it at the top-left corner, where Qt still has it (KWin's Xwayland
// does). Its minimum, which resizes nothing there, comes back at once: a desktop that puts the
// window back at its size without the frame Qt draws for it (GNOME Shell, the frame having been
// dropped for the picture) then makes room for the frame.
void CaptureSession::RestoreMaximumSizeWhenBack() {
    QWidget& window = *m_parts.window;
    if (!m_maximumSizeToRestore || window.width() > m_maximumSizeToRestore->width() ||
        window.height() > m_maximumSizeToRestore->height()) {
        return;
    }
    window.setMaximumSize(*m_maximumSizeToRestore);
    m_maximumSizeToRestore.reset();
}

void CaptureSession::ShowWindow() {
    QWidget* window = &*m_parts.window;
    m_presented->Stop();
    if (m_cursorBefore) {
        if (*m_cursorBefore) {
            window->setCursor(**m_cursorBefore);
        } else {
            window->unsetCursor();
        }
        m_cursorBefore.reset();
    }
    if (m_sizeLimits) {
        // Leaving full screen, the desktop puts the window back where it was. It does so (KWin
        // does) once a frame of the window follows its answer; but Qt's Wayland platform sends
        // no new frame after the answer when the window has already drawn itself at its own size
        // (as it does at once), so KWin would keep it full screen at the top-left corner. Each
        // answer from now on (Qt exposes the window on it) is followed by a frame.
        window->showNormal();
        window->setMinimumSize(m_sizeLimits->first);
        m_maximumSizeToRestore = m_sizeLimits->second;
        m_sizeLimits.reset();
        RestoreMaximumSizeWhenBack();
        if (QWindow* handle = window->windowHandle();
            handle != nullptr && m_redrawnOnExpose.isNull()) {
            m_redrawnOnExpose = handle;
            handle->installEventFilter(this);
        }
    }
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
