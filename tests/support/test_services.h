#pragma once

// Every desktop service the windows take, as test doubles: a recording clipboard, fixed system
// colours, a fake screen, recorded message boxes, the shared dialog object over scripted dialogs
// and the fade's compositor test and clock. One object hands a complete set to each window, as
// the program's RealServices (src/app) does with the real ones.

#include "fake_clock.h"
#include "fake_screen_source.h"
#include "recording_desktop_shell.h"
#include "recording_message_boxes.h"
#include "scripted_dialog_runner.h"

#include "platform/clipboard.h"
#include "platform/system_colours.h"
#include "shell/cdialog.h"
#include "ui/main_window/form1_services.h"
#include "ui/palette_editor/frmnew.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvell::test {

class RecordingClipboard : public Clipboard {
public:
    void Clear() noexcept override { calls.push_back("clear"); }
    void SetText(const QString& text) noexcept override {
        calls.push_back("text:" + text.toStdString());
    }
    ClipboardKeeping SetTextBeyondExit(const QString& text) noexcept override {
        calls.push_back("beyond exit:" + text.toStdString());
        return ClipboardKeeping::WhileThisRuns;
    }
    std::vector<std::string> calls;
};

// Fixed system colours, so the tests do not depend on the desktop's palette.
class FixedSystemColours : public SystemColours {
public:
    PackedColor Lookup(std::uint32_t index) const override {
        switch (index) {
        case SysColour::Window:
            return 0x00FFFFFF;
        case SysColour::WindowText:
            return 0;
        case SysColour::Highlight:
            return 0x00D77800;
        case SysColour::AppWorkspace:
            return 0x00ABABAB;
        case SysColour::ButtonFace:
            return 0x00C8D0D4;
        default:
            return index < SysColour::Count ? 0x00102030 : 0;
        }
    }
};

struct TestServices {
    RecordingClipboard clipboard;
    FixedSystemColours systemColours;
    FakeScreenSource screen;
    RecordingMessageBoxes messages;
    ScriptedDialogRunner runner;
    CDialog dialog{runner};
    std::string programFolder = "/nowhere";
    // Not PalletFolder(programFolder), so that a test sees which of the two a dialog opens in.
    std::string palletFolder = "/home/someone/pallets/";
    RecordingDesktopShell desktopShell;
    // The capture's fade: no compositor (the window stays opaque until it hides), and the real
    // clock unless a test sets a FakeClock before it creates the window.
    std::function<bool()> compositorRunning = [] { return false; };
    std::shared_ptr<AnimationClock> animationClock;

    Form1Services ForForm1() {
        return Form1Services{.clipboard = clipboard,
                             .systemColours = systemColours,
                             .screenSource = screen,
                             .messageBoxes = messages,
                             .dialog = dialog,
                             .desktopShell = desktopShell,
                             .compositorRunning = compositorRunning,
                             .programFolder = programFolder,
                             .palletFolder = palletFolder,
                             .animationClock = animationClock};
    }
    PaletteEditorServices ForEditor() {
        return PaletteEditorServices{.dialog = dialog,
                                     .messageBoxes = messages,
                                     .systemColours = systemColours,
                                     .palletFolder = palletFolder};
    }
};

} // namespace korvell::test
