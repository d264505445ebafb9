/*
 * Keeps at most one Colorpedia and one shade window per family, creating each on first request and
 * bringing it forward on later ones. Windows are tracked through QPointer, so a window destroyed
 * on close reads as null and is rebuilt by the next Show call. A family's name maps to its
 * position in ShadeFamilies(), which is also its slot in m_shades. Each new window passes through
 * the load hook before Present shows it.
 */
#include "ui/colorpedia/colorpedia_windows.h"

#include "ui/colorpedia/colorpedia.h"
#include "ui/colorpedia/shade_chart_data.h"
#include "ui/colorpedia/shade_window.h"

#include <QWidget>

#include <optional>

namespace korvell {

namespace {

// Linear search by exact, case-sensitive name; the returned index is also the slot in m_shades.
std::optional<std::size_t> FamilyIndex(std::string_view window) {
    const auto families = ShadeFamilies();
    for (std::size_t i = 0; i < families.size(); ++i) {
        if (families[i].window == window) {
            return i;
        }
    }
    return std::nullopt;
}

// Shows a window modelessly and brings it to the front, restoring it when minimised.
void Present(QWidget* window) {
    // showNormal is used for a minimised window so that it is restored rather than left minimised.
    if (window->isMinimized()) {
        window->showNormal();
    } else {
        window->show();
    }
    window->raise();
    window->activateWindow();
}

} // namespace

ColorpediaWindows::ColorpediaWindows(SystemColours& systemColours, LoadHook onLoad, QObject* parent)
    : QObject(parent), m_systemColours(systemColours), m_onLoad(std::move(onLoad)) {
    // Pins the slot count at eleven; ShowShade still checks each index against it.
    static_assert(std::tuple_size_v<decltype(m_shades)> == 11);
}

ColorpediaWindows::~ColorpediaWindows() {
    // Deleted at once: the windows must not outlive the services they were given.
    delete m_colorpedia.data();
    for (QPointer<ShadeWindow>& shade : m_shades) {
        delete shade.data();
    }
}

Colorpedia* ColorpediaWindows::ShowColorpedia() {
    if (m_colorpedia.isNull()) {
        // Created without a parent, so it is its own top-level window; its link clicks come back
        // into ShowShade.
        m_colorpedia =
            new Colorpedia(m_systemColours, [this](std::string_view window) { ShowShade(window); });
        // Load runs before Present so the hook sees the window before its first show.
        Load(m_colorpedia);
    }
    Present(m_colorpedia);
    return m_colorpedia;
}

ShadeWindow* ColorpediaWindows::ShowShade(std::string_view window) {
    const std::optional<std::size_t> index = FamilyIndex(window);
    // An unknown name, or an index past the last slot, opens nothing.
    if (!index || *index >= m_shades.size()) {
        return nullptr;
    }
    QPointer<ShadeWindow>& shade = m_shades[*index];
    if (shade.isNull()) {
        shade = new ShadeWindow(ShadeFamilies()[*index], m_systemColours);
        Load(shade);
    }
    Present(shade);
    return shade;
}

Colorpedia* ColorpediaWindows::OpenColorpedia() const {
    return m_colorpedia.data();
}

ShadeWindow* ColorpediaWindows::OpenShade(std::string_view window) const {
    const std::optional<std::size_t> index = FamilyIndex(window);
    return index && *index < m_shades.size() ? m_shades[*index].data() : nullptr;
}

void ColorpediaWindows::CloseAll() {
    if (!m_colorpedia.isNull()) {
        m_colorpedia->close();
    }
    for (QPointer<ShadeWindow>& shade : m_shades) {
        if (!shade.isNull()) {
            shade->close();
        }
    }
}

void ColorpediaWindows::Load(QWidget* window) {
    // Without a hook, windows open with their defaults.
    if (!m_onLoad) {
        return;
    }
    try {
        m_onLoad(window);
    } catch (...) {
        // The icon is decoration: the window opens without it.
    }
}

} // namespace korvell
