#pragma once

#include <functional>
#include <memory>
#include <string>

namespace korvell {

class AnimationClock;
class CDialog;
class Clipboard;
class DesktopShell;
class MessageBoxes;
class SystemColours;
class ScreenSource;

// The desktop services the main window uses. Each is owned by the program (or a test) and
// outlives the window. Every member is required: the program builds them in its composition root,
// tests hand in doubles.
struct Form1Services {
    Clipboard* clipboard = nullptr;
    SystemColours* systemColours = nullptr;
    ScreenSource* screenSource = nullptr; // the screen the capture copies from
    MessageBoxes* messageBoxes = nullptr;
    CDialog* dialog = nullptr; // the program's one shared dialog object
    std::string programFolder; // the executable's folder: the default palette, the help
    std::string palletFolder;  // where the palette dialogs open (PalletFolderForUser)
    DesktopShell* desktopShell = nullptr; // opens the help document
    // The capture's fade: its clock and whether a compositor runs (null: the real clock, and
    // asking the desktop).
    std::shared_ptr<AnimationClock> animationClock;
    std::function<bool()> compositorRunning;
};

} // namespace korvell
