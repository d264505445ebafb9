#pragma once

#include "platform/desktop_kind.h"

#include <QImage>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace korvell {

class AnimationClock;

// How a window gets out of the way while the desktop is taken from a picture of it.
enum class WindowDuringSnapshot {
    // Hidden after its fade, shown again where it was (an X server places no window anew).
    Hide,
    // Stays on the screen blank, so that the compositor does not place it anew when it comes
    // back (Xwayland). A pointer held from the press keeps going to it, with its place on the
    // desktop.
    StayBlank,
    // Stays blank as well, then becomes the frozen desktop of its display itself (a Wayland
    // compositor): it goes full screen, which drops every decoration, the picture is taken
    // through it, and it shows the picture. A press held from the capture button stays with the
    // window that took it, whose coordinates are then the display's, so the moves and the release
    // say where they are; leaving full screen, the compositor puts the window back where it was
    // (a client cannot place a window there, nor learn its place).
    BecomesFrozenDesktop,
    // The same, where the compositor draws a full-screen window over black (sway, GNOME Shell):
    // the window stays blank in its place while the picture is taken, and goes full screen once
    // it is in.
    BecomesFrozenDesktopOnceTaken,
};

// What a window does on `desktop`: it becomes the frozen desktop on a Wayland compositor (and on
// KWin's Xwayland), stays blank on other Xwayland servers, and hides on any other X server.
WindowDuringSnapshot WindowDuringSnapshotOn(const DesktopKind& desktop);

// Makes a window show nothing while it stays on the screen, and brings it back.
//
// A Wayland compositor places a window anew each time it is shown (sway and weston put it in
// the middle of the screen), and a program may not place its own windows there. A window that
// must keep its place while the desktop is taken therefore stays mapped: it is drawn fully
// transparent, takes no input, and is drawn again as before afterwards. Its window must have an
// alpha channel from its creation on, so the blank is set up before the window first shows; the
// window's own background (which a window with an alpha channel no longer fills by itself) is
// then painted here.
class WindowBlank : public QObject {
    Q_OBJECT
public:
    explicit WindowBlank(QWidget& window);

    // Fades the window's picture out over `durationMs` (input waits meanwhile, as for any
    // fade), then leaves it blank.
    void FadeOut(AnimationClock& clock, int durationMs);
    // Takes away, while the window is blank, the frame of a Wayland window that Qt draws itself
    // where the desktop leaves it to the program (GNOME Shell does): a blank window must leave
    // nothing of itself on the screen. False where the window has no frame of its own (the frame
    // of an X window is the window manager's).
    bool DropOwnFrame();
    // Draws the window as before, its own frame included; the keyboard focus goes back where it
    // was.
    void Restore();
    bool Blank() const { return m_active; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetChildrenShown(bool shown);
    void SetTakesInput(bool takes);
    void WatchFrame();

    QWidget& m_window;
    bool m_active = false;
    bool m_fillsBackground = false; // the window's own setting, kept while it is blank
    double m_opacity = 1.0;         // of the window's picture while it fades
    QImage m_picture;               // the window as it looked when the fade began
    std::vector<QPointer<QWidget>> m_hiddenChildren;
    QPointer<QWidget> m_focus;
    bool m_frameDropped = false;
    QPointer<QWindow> m_frameWatched; // the window whose frame changes are watched
    QMargins m_frame;                 // its frame as last drawn
};

} // namespace korvell
