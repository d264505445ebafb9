#pragma once

#include <QImage>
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
    // Stays blank as well, but is hidden when the frozen desktop shows while a button is still
    // held from the press (a Wayland compositor). There the held pointer keeps going to the
    // window in the window's own coordinates, and no client learns where its window is: only
    // the window's going gives the pointer to the frozen desktop. The compositor then places it
    // anew when it comes back.
    StayBlankUnlessHeld,
};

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

    // What our windows do on this desktop: StayBlankUnlessHeld on a Wayland compositor,
    // StayBlank on Xwayland (told by its outputs' names), Hide on any other X server.
    static WindowDuringSnapshot OnThisDesktop();

    // Fades the window's picture out over `durationMs` (input waits meanwhile, as for any
    // fade), then leaves it blank.
    void FadeOut(AnimationClock& clock, int durationMs);
    // Draws the window as before; the keyboard focus goes back where it was.
    void Restore();
    bool Blank() const { return m_active; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetChildrenShown(bool shown);
    void SetTakesInput(bool takes);

    QWidget& m_window;
    bool m_active = false;
    bool m_fillsBackground = false; // the window's own setting, kept while it is blank
    double m_opacity = 1.0;         // of the window's picture while it fades
    QImage m_picture;               // the window as it looked when the fade began
    std::vector<QPointer<QWidget>> m_hiddenChildren;
    QPointer<QWidget> m_focus;
};

} // namespace korvell
