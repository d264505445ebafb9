#pragma once

namespace korvell {

// Which desktop the program's windows are on, decided once at start (in the desktop loader) and
// handed to whatever behaves differently on each.
struct DesktopKind {
    enum class Display {
        X11,      // an X server, whose screen the program reads itself
        Xwayland, // the X server of a Wayland desktop: its root window is not the desktop, and a
                  // window shown again is placed anew by the compositor
        Wayland,  // a Wayland compositor, talked to directly
        Other,    // none of these (an offscreen or test platform)
    };
    Display display = Display::Other;
    // The compositor draws what lies beneath a full-screen window (KWin): a clear full-screen
    // window lets the desktop show through, to the eye and to a picture of the desktop taken
    // through it. Others (sway, GNOME Shell) draw a full-screen window over black.
    bool fullScreenShowsBeneath = false;
};

} // namespace korvell
