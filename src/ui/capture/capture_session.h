#pragma once

#include "ui/capture/frozen_desktop.h"
#include "ui/capture/window_blank.h"
#include "ui/required.h"

#include <QColor>
#include <QCursor>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWindow>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QMouseEvent;
class QTimer;
class QWidget;

namespace korvell {

class AnimationClock;
class CaptureOverlay;
class CapturePointerGrab;
class CoolAnimate;
class PictureSurface;
class PresentedWait;
class ScreenSource;
class SnapshotScreen;
class WindowBlank;

// What a capture works on, handed in by the window that runs it.
struct CaptureParts {
    Required<QWidget> window;           // out of the way (after its fade) while the capture runs
    Required<PictureSurface> container; // receives the enlarged copies
    Required<ScreenSource> screen;      // the screen the copies come from
    std::function<std::int16_t()> zoom; // the zoom value each step uses
    // The fade's clock and whether a compositor runs (so the fade can use the window's
    // opacity); null for the real clock and for asking the desktop.
    std::shared_ptr<AnimationClock> clock;
    std::function<bool()> compositorRunning;
    // How the window gets out of the way while the desktop is taken from a picture: where a
    // window shown again is placed anew (Wayland, Xwayland), it stays on the screen blank to keep
    // its place.
    WindowDuringSnapshot windowDuringSnapshot = WindowDuringSnapshot::Hide;
};

// One capture from the screen, from the press on the capture button to the window's return.
//
// Where the screen can be read live (X11) the window fades out, a pointer grab keeps the release,
// and each tick of the grab timer copies the area around the pointer into the container. Where
// it can be read only as one picture (a Wayland desktop, through the desktop portal) the window
// fades out, the picture is asked for, and the frozen desktop is shown full-screen on every
// display; the pointer and the buttons over it drive the same ticks. The release ends the capture
// wherever the desktop delivers it: on the frozen desktop, or (as Wayland does) to the button
// that took the press. Escape ends it with the container as it was. Waiting for the desktop
// never lasts past one deadline, and a notice says that the program waits.
class CaptureSession : public QObject {
    Q_OBJECT
public:
    enum class Phase {
        Idle,
        Live, // copying from the live screen
        // The window is hidden; the desktop's picture (or, where it gives none, the colour its
        // own picker gives) has not come yet.
        Waiting,
        Frozen, // the frozen desktop is shown; the ticks copy from it
    };

    explicit CaptureSession(CaptureParts parts, QObject* parent = nullptr);
    ~CaptureSession() override;

    Phase CurrentPhase() const { return m_phase; }
    // Runs the steps every 100 ms while a capture lasts.
    QTimer* GrabTimer() const { return m_timer; }
    // The window's fade at the start of a capture.
    CoolAnimate* Fade() const { return m_fade; }
    CapturePointerGrab* PointerGrab() const { return m_pointerGrab; }
    // The frozen desktop's windows while they are shown.
    std::vector<CaptureOverlay*> Overlays() const;

    // The press on the capture button. False, and nothing started, where the screen cannot be
    // read at all.
    bool Begin();
    // The capture button's release as it reached the window: a release before the frozen desktop
    // is shown (a short click) ends the capture as soon as the desktop has answered, as a release
    // on the live screen ends it at once.
    void ButtonReleased();
    // One step: the area around the pointer, enlarged, into the container.
    void Step();
    // Ends the capture whatever its phase; the window comes back.
    void End();
    // Ends the capture and puts the container back as it was before.
    void Cancel();

signals:
    // The desktop's colour picker gave a colour.
    void ColourPicked(QColor colour);
    // Neither a picture of the desktop nor a colour could be had.
    void ScreenUnreadable();
    // The capture is over and the window is back.
    void Ended();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BeginFromSnapshot(SnapshotScreen& snapshots);
    void ShowFrozenDesktop(const QImage& desktop);
    void BecomeFullScreen(std::function<void()> then);
    void WatchInput(bool watch);
    void FadeWindowOut();
    void RestoreMaximumSizeWhenBack();
    void ShowWindow();

    CaptureParts m_parts;
    Phase m_phase = Phase::Idle;
    QTimer* m_timer = nullptr;
    CoolAnimate* m_fade = nullptr;
    CapturePointerGrab* m_pointerGrab = nullptr;
    WindowBlank* m_blank = nullptr; // where the window stays mapped during a capture
    FrozenDesktop* m_frozen = nullptr;
    PresentedWait* m_presented = nullptr; // the window shown full screen, before the picture
    // The window's own size limits, lifted while it covers its display, and its maximum still to
    // come back once it has left full screen (see RestoreMaximumSizeWhenBack).
    std::optional<std::pair<QSize, QSize>> m_sizeLimits;
    std::optional<QSize> m_maximumSizeToRestore;
    // The window's own cursor (none: the one of the widget under the pointer), replaced by a
    // transparent one while the desktop's picture is taken through the window.
    std::optional<std::optional<QCursor>> m_cursorBefore;
    // The window back from full screen, drawn anew each time the desktop answers (see
    // ShowWindow).
    QPointer<QWindow> m_redrawnOnExpose;
    QImage m_containerBefore;
    bool m_watchingInput = false;
    // The button came up before the frozen desktop showed (a short click): there is no hold to
    // follow, so the capture ends once the desktop has answered. Where it gives no picture, its
    // own colour picker still runs, and where it has none the user still hears why.
    bool m_releasedWhileWaiting = false;
};

} // namespace korvell
