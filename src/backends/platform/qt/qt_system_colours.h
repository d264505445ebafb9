#pragma once

// A desktop backend: only what links korvell_platform_backends (the program's composition root,
// the tests that need a real backend, the benchmarks) includes it; the windows take the service
// through its interface in src/platform.
#ifndef KORVELL_PLATFORM_BACKENDS
#error "a backend header outside the targets that link korvell_platform_backends"
#endif
#include <korvell/backends_linked.h> // found only where the backends are linked

#include "platform/qt_colour.h"

#include "platform/system_colours.h"

#include <QPalette>

namespace korvell {

// System colours taken from the application palette: each classic index maps to the QPalette
// role that plays the same part on this desktop.
class QtSystemColours final : public SystemColours {
public:
    PackedColor Lookup(std::uint32_t index) const override;

    // Where an index comes from: a palette role and group, or no colour at all.
    struct Source {
        bool known = false;
        QPalette::ColorGroup group = QPalette::Active;
        QPalette::ColorRole role = QPalette::Window;
    };
    static Source SourceOf(std::uint32_t index);
};

} // namespace korvell
