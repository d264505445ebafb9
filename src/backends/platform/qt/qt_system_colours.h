#pragma once

#include "platform/qt_colour.h" // the windows use its conversions with the system colours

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
