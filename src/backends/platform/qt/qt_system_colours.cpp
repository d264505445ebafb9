#include "platform/qt/qt_system_colours.h"

#include <QGuiApplication>

#include <array>

namespace korvell {

namespace {

using Source = QtSystemColours::Source;

constexpr Source Role(QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active) {
    return Source{true, group, role};
}

// Indexed by the classic system colour index.
constexpr std::array<Source, SysColour::Count> kSources{
    Role(QPalette::Mid),                        // 0 scroll bar
    Role(QPalette::Dark),                       // 1 desktop background
    Role(QPalette::Highlight),                  // 2 active caption
    Role(QPalette::Mid, QPalette::Inactive),    // 3 inactive caption
    Role(QPalette::Window),                     // 4 menu
    Role(QPalette::Base),                       // 5 window background
    Role(QPalette::Shadow),                     // 6 window frame
    Role(QPalette::WindowText),                 // 7 menu text
    Role(QPalette::Text),                       // 8 window text
    Role(QPalette::HighlightedText),            // 9 caption text
    Role(QPalette::Shadow),                     // 10 active border (dark: text on white uses it)
    Role(QPalette::Button, QPalette::Inactive), // 11 inactive border
    Role(QPalette::Dark),                       // 12 application workspace
    Role(QPalette::Highlight),                  // 13 highlight
    Role(QPalette::HighlightedText),            // 14 highlighted text
    Role(QPalette::Button),                     // 15 button face
    Role(QPalette::Dark),                       // 16 button shadow
    Role(QPalette::Text, QPalette::Disabled),   // 17 grey text
    Role(QPalette::ButtonText),                 // 18 button text
    Role(QPalette::WindowText, QPalette::Inactive), // 19 inactive caption text
    Role(QPalette::Light),                          // 20 button highlight
    Role(QPalette::Shadow),                         // 21 3D dark shadow
    Role(QPalette::Midlight),                       // 22 3D light
    Role(QPalette::ToolTipText),                    // 23 tooltip text
    Role(QPalette::ToolTipBase),                    // 24 tooltip background
    Source{},                                       // 25 no colour
    Role(QPalette::Link),                           // 26 hot-tracked item
    Role(QPalette::Highlight),                      // 27 active caption gradient
    Role(QPalette::Mid, QPalette::Inactive),        // 28 inactive caption gradient
    Role(QPalette::Highlight),                      // 29 menu highlight
    Role(QPalette::Window),                         // 30 menu bar
};

} // namespace

QtSystemColours::Source QtSystemColours::SourceOf(std::uint32_t index) {
    return index < kSources.size() ? kSources[index] : Source{};
}

PackedColor QtSystemColours::Lookup(std::uint32_t index) const {
    const Source source = SourceOf(index);
    if (!source.known) {
        return 0;
    }
    const QPalette palette =
        QGuiApplication::instance() != nullptr ? QGuiApplication::palette() : QPalette();
    return ToPacked(palette.color(source.group, source.role));
}

} // namespace korvell
