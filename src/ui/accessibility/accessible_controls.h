#pragma once

#include "colour/colour.h"

#include <QString>

class QWidget;

namespace korvell {

// Gives the program's own controls their accessible interfaces: links are spoken as links with
// a press action, picture surfaces as pictures with a description, and scratch controls are left
// out of their window's accessibility tree. Safe to call any number of times; every window
// calls it before it creates its controls.
void InstallAccessibleControls();

// Marks a control that works behind the scenes (below a window's client area, never seen): it
// takes no focus and is not exposed to assistive technology.
void MarkAsScratch(QWidget* control);
bool IsScratch(const QWidget* control);

// A colour as a screen reader should say it: "red 12, green 34, blue 56 (#0C2238)".
QString SpokenColour(PackedColor colour);

} // namespace korvell
