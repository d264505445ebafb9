#pragma once

#include <QFont>
#include <QString>

namespace korvell {

// The layouts name "MS Sans Serif" and "Verdana"; both are mapped to an installed family.
inline const QString kSansSerifFamily = QStringLiteral("MS Sans Serif");
inline const QString kVerdanaFamily = QStringLiteral("Verdana");

// Sizes of the layouts in pixels at 96 dpi, so the layout does not move with the display's dpi.
inline constexpr int kPixels8_25pt = 11;
inline constexpr int kPixels6_75pt = 9;

// Maps the layout font families to installed ones: the classic sans face to Liberation Sans
// (Nimbus Sans, then DejaVu Sans where it is missing), Verdana to DejaVu Sans. Call once before
// any window.
void InstallFontSubstitutions();

// A font of the given family with its size in pixels.
QFont LayoutFont(const QString& family, int pixelSize, bool bold = false, bool underline = false);

// MS Sans Serif 8.25 pt, the default font of the windows.
inline QFont DefaultFont(bool bold = false, bool underline = false) {
    return LayoutFont(kSansSerifFamily, kPixels8_25pt, bold, underline);
}

} // namespace korvell
