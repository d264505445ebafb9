#pragma once

#include "platform/desktop_kind.h"
#include "ui/required.h"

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
// outlives the window. The required ones are built once in the program's composition root
// (src/app/real_services.h) or by the tests' TestServices; leaving one out does not compile.
struct Form1Services {
    Required<Clipboard> clipboard;
    Required<SystemColours> systemColours;
    Required<ScreenSource> screenSource; // the screen the capture copies from
    Required<MessageBoxes> messageBoxes;
    Required<CDialog> dialog;            // the program's one shared dialog object
    Required<DesktopShell> desktopShell; // opens the help document
    // Whether the desktop composites windows, so that the capture's fade can use the window's
    // opacity; without a compositor the window stays opaque until it hides.
    Required<const std::function<bool()>> compositorRunning;
    std::string programFolder; // the executable's folder: the default palette, the help
    std::string palletFolder;  // where the palette dialogs open (PalletFolderForUser)
    // The desktop the windows are on (how the window gets out of the way of a capture).
    DesktopKind desktop = {};
    // The clock of the capture's fade; null for the real one (a local event loop).
    std::shared_ptr<AnimationClock> animationClock = nullptr;
};

} // namespace korvell
