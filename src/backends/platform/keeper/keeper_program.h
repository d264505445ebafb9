#pragma once

// A desktop backend: only what links korvell_platform_backends includes it.
#ifndef KORVELL_PLATFORM_BACKENDS
#error "a backend header outside the targets that link korvell_platform_backends"
#endif
#include <korvell/backends_linked.h> // found only where the backends are linked

#include "platform/desktop_kind.h"

#include <string>
#include <vector>

namespace korvell {

// Which clipboard of the session the small keeper program (korvell-clipboard-keeper) holds.
enum class KeeperSide {
    X11,     // the X server's CLIPBOARD selection, of the display named by DISPLAY
    Wayland, // the compositor's, through its data-control protocol (sway, KDE; not GNOME)
};

// The clipboards a keeper is asked to hold, in the order tried, for a program whose windows are
// on `display`. The session decides, not the toolkit: in a Wayland session the compositor's own
// clipboard comes first even for a program on Xwayland, since the compositor hands it on to X
// programs at any time, while it hands an X program's on to Wayland programs only while an X
// window has the keyboard.
std::vector<KeeperSide> KeeperSidesFor(DesktopKind::Display display);

// Starts `keeper` (the keeper program's path) for `side` in a session of its own, gives it
// `text`, and answers whether it took the clipboard; it then holds it until another program takes
// the clipboard, whatever becomes of this process. False where it did not start, or did not
// answer within 3 s.
bool HandToKeeperProgram(const std::string& keeper, KeeperSide side, const std::string& text);

} // namespace korvell
