/*
 * Picks the screen source the program reads pixels from, and reports whether a compositor runs.
 * ScreenSourceChoiceOf turns a user-given name into a choice. CreateDesktopScreenSource follows an
 * explicit choice as it stands. For Automatic it tries, in order, X11 on a true X session, the
 * desktop portal, X11 even under Wayland, and finally a source that refuses every capture.
 */
#include "platform/desktop.h"

#include "platform/null_screen_source.h"
#include "platform/portal/portal_screen_source.h"
#include "platform/x11/x11_screen_source.h"

#include <QGuiApplication>

namespace korvell {

namespace {

// Qt's platform plugin decides when an application object exists; otherwise, or under xcb, the
// session environment can still mark the desktop as Wayland, as under Xwayland.
bool WaylandSession() {
    if (qGuiApp != nullptr &&
        QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return true;
    }
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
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
    // "", "auto" and any other name all give Automatic, but only an unrecognised name clears
    // *known; " X11 " and "Portal" match after trimming and lower-casing.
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
    // Only where the X server's root can be read does it show what the user sees: not on
    // Xwayland, whose root stays blank.
    std::unique_ptr<ScreenSource> x11 = CreateX11ScreenSource();
    if (x11->CanReadScreen() && !WaylandSession()) {
        return x11;
    }
    if (DesktopPortalPresent()) {
        return CreatePortalScreenSource();
    }
    // With no portal present, X11 is used even on a Wayland session, as the only source left that
    // can read anything.
    if (x11->CanReadScreen()) {
        return x11;
    }
    return std::make_unique<NullScreenSource>();
}

bool DesktopCompositorRunning() {
    return X11CompositorRunning();
}

} // namespace korvell
