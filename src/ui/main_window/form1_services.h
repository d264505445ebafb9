#pragma once

namespace korvell {

class Clipboard;
class SystemColours;

// The desktop services the main window uses. Each is owned by the program (or a test) and
// outlives the window; a missing service makes the window use a default Qt one.
struct Form1Services {
    Clipboard* clipboard = nullptr;
    SystemColours* systemColours = nullptr;
};

} // namespace korvell
