#pragma once

// A desktop backend: only what links korvell_platform_backends (the program's composition root,
// the tests that need a real backend, the benchmarks) includes it; the windows take the service
// through its interface in src/platform.
#ifndef KORVELL_PLATFORM_BACKENDS
#error "a backend header outside the targets that link korvell_platform_backends"
#endif
#include <korvell/backends_linked.h> // found only where the backends are linked

#include "platform/desktop_kind.h"
#include "platform/screen_source.h"

#include <QString>

#include <memory>

namespace korvell {

// Which screen the capture copies from.
enum class ScreenSourceChoice {
    Automatic, // the X server's where its screen can be read, the desktop portal on Wayland
    X11,       // the X server named by DISPLAY
    Portal,    // the desktop portal on the session bus
};

// The choice named by `name` ("x11", "portal", "auto" or empty, in any letter case); Automatic,
// with false in `known`, for a name that is none of them.
ScreenSourceChoice ScreenSourceChoiceOf(const QString& name, bool* known = nullptr);

// The environment variable that forces the choice where no command-line option does.
inline constexpr const char* kScreenSourceVariable = "KORVELL_SCREEN_SOURCE";

// The screen of the desktop the program runs on. Automatic takes the X server's where one
// answers and its screen can be read; in a Wayland session (native, or through Xwayland whose
// root shows nothing) the desktop portal's when one is on the session bus; otherwise a source
// that refuses every capture.
std::unique_ptr<ScreenSource>
CreateDesktopScreenSource(ScreenSourceChoice choice = ScreenSourceChoice::Automatic);

// The desktop the program's windows are on (needs the QGuiApplication): the one place that tells
// an X server from Xwayland and from a Wayland compositor, and which compositor it is.
DesktopKind DetectDesktopKind();

// Whether the desktop composites windows, so a window can fade by its opacity: asked of the X
// server where the program's windows are on one, false elsewhere. The capture's fade takes it
// from the program's services.
bool DesktopCompositorRunning();

} // namespace korvell
