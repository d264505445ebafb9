#pragma once

#include "platform/screen_source.h"

#include <memory>

namespace korvell {

// The screen of the desktop the program runs on: the X server's where one answers and its screen
// can be read, otherwise a source that refuses every capture.
std::unique_ptr<ScreenSource> CreateDesktopScreenSource();

// Whether the desktop composites windows, so a window can fade by its opacity.
bool DesktopCompositorRunning();

} // namespace korvell
