#pragma once

#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_desktop_shell.h"
#include "platform/qt/qt_dialog_runner.h"
#include "platform/qt/qt_message_boxes.h"
#include "platform/qt/qt_system_colours.h"
#include "platform/screen_source.h"
#include "shell/cdialog.h"
#include "ui/main_window/form1_services.h"

#include <functional>
#include <memory>
#include <string>

namespace korvell {

// Every real desktop service, built once and handed to the windows, which create none of their
// own. The program's composition root (main.cpp) and the benchmarks, which measure the windows
// over the services the program runs with, both build their windows from one of these; the
// tests have TestServices (tests/support) instead. Needs the QApplication; outlives the windows.
class RealServices {
public:
    // `screen`: where the capture reads the screen (CreateDesktopScreenSource in the program).
    explicit RealServices(std::unique_ptr<ScreenSource> screen);
    RealServices(const RealServices&) = delete;
    RealServices& operator=(const RealServices&) = delete;
    ~RealServices();

    Form1Services ForForm1();

    DesktopKind desktop;
    QtClipboard clipboard{desktop.display};
    QtSystemColours systemColours;
    std::unique_ptr<ScreenSource> screenSource;
    QtMessageBoxes messageBoxes;
    QtDialogRunner dialogRunner;
    // The one dialog object every file and colour dialog goes through; it keeps its properties
    // from one use to the next for the whole run.
    CDialog SharedDialog{dialogRunner};
    QtDesktopShell desktopShell;
    // Asked at each capture, so that a compositor started meanwhile is seen.
    std::function<bool()> compositorRunning;
    // The executable's folder, which holds the default palette and the help.
    std::string programFolder;
    // Where the palette dialogs open: beside the program, or in the user's data folder where
    // the program's is the system's (PalletFolderForUser).
    std::string palletFolder;
};

} // namespace korvell
