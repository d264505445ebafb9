#pragma once

#include "colour/colour.h"

#include <QColor>
#include <QRgb>

namespace korvell {

// The packed colour value 0x00BBGGRR and Qt's colour types, both ways. The one place that knows
// both layouts.
inline QRgb ToQRgb(PackedColor value) {
    return qRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
inline QColor ToQColor(PackedColor value) {
    return QColor::fromRgb(ToQRgb(value));
}
inline PackedColor FromQRgb(QRgb rgb) {
    return ComposeColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}
inline PackedColor ToPacked(const QColor& colour) {
    return ComposeColor(colour.red(), colour.green(), colour.blue());
}

} // namespace korvell
