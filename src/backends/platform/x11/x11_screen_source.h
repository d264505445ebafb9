#pragma once

// A desktop backend: only what links korvell_platform_backends (the program's composition root,
// the tests that need a real backend, the benchmarks) includes it; the windows take the service
// through its interface in src/platform.
#ifndef KORVELL_PLATFORM_BACKENDS
#error "a backend header outside the targets that link korvell_platform_backends"
#endif
#include <korvell/backends_linked.h> // found only where the backends are linked

#include "platform/screen_source.h"

#include <QImage>

#include <memory>

namespace korvell {

// The X server named by DISPLAY as a screen source, read on a connection of its own (so it
// works whatever Qt's platform plugin is). Always returns an object; CanReadScreen() tells
// whether the screen can actually be read.
std::unique_ptr<ScreenSource> CreateX11ScreenSource();

// The whole root window of the X server named by DISPLAY, read at once and pixel for pixel
// (pixel (0, 0) is the root's), without asking Qt: safe on a thread of its own while Qt starts.
// Null where the screen cannot be read.
QImage ReadX11Desktop();

// Sends what Qt has queued for the X server (a window's map, say) now rather than at the event
// loop's next turn. Nothing where Qt does not run on X.
void FlushQtX11Connection();

// Whether a compositing manager runs on the X server named by DISPLAY (the selection
// _NET_WM_CM_S<screen> has an owner). False where there is no X server.
bool X11CompositorRunning();

} // namespace korvell
