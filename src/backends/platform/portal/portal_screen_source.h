#pragma once

// A desktop backend: only what links korvell_platform_backends (the program's composition root,
// the tests that need a real backend, the benchmarks) includes it; the windows take the service
// through its interface in src/platform.
#ifndef KORVELL_PLATFORM_BACKENDS
#error "a backend header outside the targets that link korvell_platform_backends"
#endif
#include <korvell/backends_linked.h> // found only where the backends are linked

#include "platform/screen_source.h"
#include "platform/snapshot_screen.h"

#include <QString>

#include <memory>

namespace korvell {

// The screen of a Wayland desktop, reached through the desktop portal on the session bus: its
// Screenshot for the frozen picture (KWin's own where KWin lets us have it), its PickColor where
// no picture is given.
class PortalScreenSource : public ScreenSource, public SnapshotScreen {
public:
    SnapshotScreen* Snapshots() override { return this; }
};

// A portal source on the session bus, or on the bus at `busAddress` when one is given.
std::unique_ptr<PortalScreenSource> CreatePortalScreenSource(const QString& busAddress = {});

} // namespace korvell
