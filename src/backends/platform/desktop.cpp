#include "platform/desktop.h"

#include "platform/null_screen_source.h"
#include "platform/portal/portal_screen_source.h"
#include "platform/x11/x11_screen_source.h"

#include <QGuiApplication>

namespace korvell {

namespace {

// Our windows are on a Wayland compositor, not on an X server.
bool OnWayland() {
    return qGuiApp != nullptr &&
           QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

ScreenSourceChoice ScreenSourceChoiceOf(const QString& name, bool* known) {
    const QString key = name.trimmed().toLower();
    if (known != nullptr) {
        *known = true;
    }
    if (key == QLatin1String("x11")) {
        return ScreenSourceChoice::X11;
    }
    if (key == QLatin1String("portal")) {
        return ScreenSourceChoice::Portal;
    }
    if (!key.isEmpty() && key != QLatin1String("auto") && known != nullptr) {
        *known = false;
    }
    return ScreenSourceChoice::Automatic;
}

std::unique_ptr<ScreenSource> CreateDesktopScreenSource(ScreenSourceChoice choice) {
    switch (choice) {
    case ScreenSourceChoice::X11:
        return CreateX11ScreenSource();
    case ScreenSourceChoice::Portal:
        return CreatePortalScreenSource();
    case ScreenSourceChoice::Automatic:
        break;
    }
    // An X server's root shows what the user sees only where our windows are on it too, and
    // never on Xwayland, whose root stays blank (the X11 source refuses that itself).
    std::unique_ptr<ScreenSource> x11 = CreateX11ScreenSource();
    if (x11->CanReadScreen() && !OnWayland()) {
        return x11;
    }
    if (DesktopPortalPresent()) {
        return CreatePortalScreenSource();
    }
    if (x11->CanReadScreen()) {
        return x11;
    }
    return std::make_unique<NullScreenSource>();
}

bool DesktopCompositorRunning() {
    // Only asked of the X server our windows are on; elsewhere the window stays opaque.
    return qGuiApp != nullptr && QGuiApplication::platformName() == QLatin1String("xcb") &&
           X11CompositorRunning();
}

} // namespace korvell
