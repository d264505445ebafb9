#pragma once

#include <string>

namespace korvell {

class CDialog;
class Clipboard;
class MessageBoxes;
class SystemColours;
namespace platform {
class ScreenSource;
}

// The desktop services the main window uses. Each is owned by the program (or a test) and
// outlives the window; a missing service makes the window use a default Qt one.
struct Form1Services {
    Clipboard* clipboard = nullptr;
    SystemColours* systemColours = nullptr;
    platform::ScreenSource* screenSource = nullptr; // the screen the capture copies from
    MessageBoxes* messageBoxes = nullptr;
    CDialog* dialog = nullptr; // the program's one shared dialog object
    std::string programFolder; // where the palette folder lies; empty: the executable's folder
};

} // namespace korvell
