#pragma once

#include <string>

namespace korvell {

// Owns the X clipboard (the CLIPBOARD selection) with one text and serves it to every program
// that pastes, until another program takes the clipboard or the X server goes away.
class X11SelectionOwner {
public:
    explicit X11SelectionOwner(std::string text);
    ~X11SelectionOwner();
    X11SelectionOwner(const X11SelectionOwner&) = delete;
    X11SelectionOwner& operator=(const X11SelectionOwner&) = delete;

    // Takes the clipboard on the display named by DISPLAY; false where there is none or the
    // server refused.
    bool Take();
    // Serves pastes until the clipboard is someone else's; blocks without using the processor.
    void Serve();

private:
    struct Connection;
    std::string m_text;
    Connection* m_x = nullptr;
};

} // namespace korvell
