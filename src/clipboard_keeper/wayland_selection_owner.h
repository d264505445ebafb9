#pragma once

#include <string>

namespace korvell {

// Owns the Wayland clipboard (the seat's selection) with one text through the compositor's
// data-control protocol, which lets a program without a window hold it, and serves the text to
// every program that pastes, until another program takes the clipboard or the compositor goes
// away.
class WaylandSelectionOwner {
public:
    explicit WaylandSelectionOwner(std::string text);
    ~WaylandSelectionOwner();
    WaylandSelectionOwner(const WaylandSelectionOwner&) = delete;
    WaylandSelectionOwner& operator=(const WaylandSelectionOwner&) = delete;

    // Takes the clipboard on the display named by WAYLAND_DISPLAY (or handed over in
    // WAYLAND_SOCKET); false where there is none, where the compositor offers no data control or
    // no seat (GNOME, weston), or where it did not keep the selection.
    bool Take();
    // Serves pastes until the clipboard is someone else's; blocks without using the processor.
    void Serve();

private:
    struct Connection;
    std::string m_text;
    Connection* m_wayland = nullptr;
};

} // namespace korvell
