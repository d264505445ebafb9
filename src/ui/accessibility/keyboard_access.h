#pragma once

class QWidget;

namespace korvell {

// Esc closes the window as its close box would, whichever of its controls has the focus.
void CloseOnEscape(QWidget* window);

// Draws a focus ring around the window's scroll bars and picture surfaces while they have the
// keyboard focus: the style paints no focus indicator of its own on them.
void ShowFocusRing(QWidget* window);

} // namespace korvell
