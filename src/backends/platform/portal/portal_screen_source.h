#pragma once

#include "platform/screen_source.h"
#include "platform/snapshot_screen.h"

#include <QString>

#include <memory>

namespace korvell {

// The screen of a Wayland desktop, reached through the desktop portal on the session bus: its
// Screenshot for the frozen picture, its PickColor where no picture is given.
class PortalScreenSource : public ScreenSource, public SnapshotScreen {
public:
    SnapshotScreen* Snapshots() override { return this; }
};

// A portal source on the session bus, or on the bus at `busAddress` when one is given.
std::unique_ptr<PortalScreenSource> CreatePortalScreenSource(const QString& busAddress = {});

// Whether the desktop portal is on the session bus (running, or started on demand).
bool DesktopPortalPresent();

} // namespace korvell
