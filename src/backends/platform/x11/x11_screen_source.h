#pragma once

// A desktop backend: only what links korvell_platform_backends (the program's composition root,
// the tests that need a real backend, the benchmarks) includes it; the windows take the service
// through its interface in src/platform.
#ifndef KORVELL_PLATFORM_BACKENDS
#error "a backend header outside the targets that link korvell_platform_backends"
#endif

#include "platform/screen_source.h"

#include <memory>

namespace korvell {

// The X server named by DISPLAY as a screen source, read on a connection of its own (so it
// works whatever Qt's platform plugin is). Always returns an object; CanReadScreen() tells
// whether the screen can actually be read.
std::unique_ptr<ScreenSource> CreateX11ScreenSource();

// Whether a compositing manager runs on the X server named by DISPLAY (the selection
// _NET_WM_CM_S<screen> has an owner). False where there is no X server.
bool X11CompositorRunning();

} // namespace korvell
