#pragma once

// Where the program's pictures sit in its resources (korvell_artwork). The pictures are drawn by
// tools/artwork; tools/make_artwork.sh regenerates them.

namespace korvell::artwork {

// The program icon, one image per size: prefix + size + ".png" (256, 128, 72, 64, 48, 32, 24, 16).
inline constexpr const char* kIconGroupPrefix = ":/icons/AAA/";
inline constexpr int kIconGroupSizes[] = {256, 128, 72, 64, 48, 32, 24, 16};

inline constexpr const char* kBanner = ":/artwork/banner.jpg";                      // 900 x 62
inline constexpr const char* kColorpediaBanner = ":/artwork/colorpedia_banner.jpg"; // 900 x 62
inline constexpr const char* kSplash = ":/artwork/splash.jpg";                      // 502 x 271
inline constexpr const char* kIcon1 = ":/artwork/icon1.png";                        // 16 x 16
inline constexpr const char* kCrossHair = ":/artwork/crosshair16.png";              // cmdScreen
inline constexpr const char* kLandscape = ":/artwork/landscape16.png"; // chameleonButton2

// The link labels' pointing hand, 32 x 32; the hot spot is the tip of the index finger.
inline constexpr const char* kHandCursor = ":/cursors/hand.png";
inline constexpr int kHandHotSpotX = 13;
inline constexpr int kHandHotSpotY = 5;

// True when the pictures are in the program's resources (the library was linked in whole).
bool ArtworkAvailable();

} // namespace korvell::artwork
