#pragma once

#include <string_view>

namespace korvell {

// Xwayland, the X server of a Wayland desktop, names its RandR outputs XWAYLAND0, XWAYLAND1...
// (Debian 12's does not announce itself otherwise). Its root window is not the desktop, and a
// window it shows again is placed anew by the compositor.
inline constexpr std::string_view kXwaylandOutputPrefix = "XWAYLAND";

inline bool NamesXwaylandOutput(std::string_view outputName) {
    return outputName.substr(0, kXwaylandOutputPrefix.size()) == kXwaylandOutputPrefix;
}

} // namespace korvell
