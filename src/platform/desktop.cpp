#include "platform/desktop.h"

#include "platform/null_screen_source.h"
#include "platform/x11/x11_screen_source.h"

namespace korvell {

std::unique_ptr<ScreenSource> CreateDesktopScreenSource() {
    std::unique_ptr<ScreenSource> x11 = CreateX11ScreenSource();
    if (x11->CanReadScreen()) {
        return x11;
    }
    return std::make_unique<NullScreenSource>();
}

bool DesktopCompositorRunning() {
    return X11CompositorRunning();
}

} // namespace korvell
