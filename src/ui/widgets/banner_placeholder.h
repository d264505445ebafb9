#pragma once

#include <QImage>

namespace korvell {

// Size of the main window's banner picture.
inline constexpr int kBannerWidth = 900;
inline constexpr int kBannerHeight = 62;
// The banner's "Need Help ?" button area (the help link lies exactly over it).
inline constexpr int kBannerHelpLeft = 640;
inline constexpr int kBannerHelpTop = 0;
inline constexpr int kBannerHelpWidth = 97;
inline constexpr int kBannerHelpHeight = 25;

// A painted stand-in for the banner artwork: the logo's four loops, the title with its version
// mark, the tagline and the dark "Need Help ?" button area.
QImage BannerPlaceholder();

} // namespace korvell
