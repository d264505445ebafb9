#include "platform/desktop.h"

#include "platform/null_screen_source.h"
#include "platform/portal/portal_screen_source.h"
#include "platform/x11/x11_screen_source.h"

#include "platform/xwayland.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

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
    // never on Xwayland, whose root stays blank (the X11 source refuses that itself). Where our
    // windows are on a Wayland compositor, the X server is not even asked unless neither KWin nor
    // a portal answers: GNOME starts its Xwayland only when a program first connects, which would
    // hold up the capture by as long as Xwayland takes to start.
    std::unique_ptr<ScreenSource> x11;
    if (!OnWayland()) {
        x11 = CreateX11ScreenSource();
        if (x11->CanReadScreen()) {
            return x11;
        }
    }
    if (std::unique_ptr<ScreenSource> desktop = CreatePortalScreenSource();
        desktop->CanReadScreen()) {
        return desktop;
    }
    if (x11 == nullptr) {
        x11 = CreateX11ScreenSource();
    }
    if (x11->CanReadScreen()) {
        return x11;
    }
    return std::make_unique<NullScreenSource>();
}

DesktopKind DetectDesktopKind() {
    DesktopKind kind;
    if (qGuiApp == nullptr) {
        return kind;
    }
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland"))) {
        kind.display = DesktopKind::Display::Wayland;
    } else if (platform == QLatin1String("xcb")) {
        // Debian 12's Xwayland tells itself only by its outputs' names.
        const QList<QScreen*> screens = QGuiApplication::screens();
        const bool xwayland = std::any_of(screens.begin(), screens.end(), [](const QScreen* s) {
            return NamesXwaylandOutput(s->name().toStdString());
        });
        kind.display = xwayland ? DesktopKind::Display::Xwayland : DesktopKind::Display::X11;
    }
    if (kind.display != DesktopKind::Display::X11) {
        // XDG_CURRENT_DESKTOP: a list such as "ubuntu:GNOME", names in any letter case.
        const QStringList desktops =
            qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower().split(QLatin1Char(':'));
        // GNOME Shell (43) puts black under a full-screen window that is not opaque, as sway
        // does; KWin shows what lies beneath.
        kind.fullScreenShowsBeneath = desktops.contains(QLatin1String("kde"));
    }
    return kind;
}

bool DesktopCompositorRunning() {
    // Only asked of the X server our windows are on; elsewhere the window stays opaque.
    return qGuiApp != nullptr && QGuiApplication::platformName() == QLatin1String("xcb") &&
           X11CompositorRunning();
}

} // namespace korvell
