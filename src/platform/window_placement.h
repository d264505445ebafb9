#pragma once

#include <Qt>

class QWidget;

namespace korvell {

// A fixed single border with a caption and a close box, and no other caption button.
inline constexpr Qt::WindowFlags kFixedWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowCloseButtonHint;

// The caption buttons of each kind of window, all on the fixed border; none has a maximise box.
// The main window and the palette editor have no minimise box either; Colorpedia and the shade
// windows, reference pages kept open beside the main window, have one.
inline constexpr Qt::WindowFlags kMainWindowFlags = kFixedWindowFlags;
inline constexpr Qt::WindowFlags kPalletEditorFlags = kFixedWindowFlags;
inline constexpr Qt::WindowFlags kColorpediaFlags =
    kFixedWindowFlags | Qt::WindowMinimizeButtonHint;
inline constexpr Qt::WindowFlags kShadeWindowFlags =
    kFixedWindowFlags | Qt::WindowMinimizeButtonHint;

// Moves a window so that its client area is centred on the available area of its screen: the
// frame the window manager adds (caption bar and borders) is left out of the reckoning, as it is
// not known before the window is first mapped. Call it from the window's first showEvent: the
// window then exists and takes the position as that of its client area. Before that a position
// is taken as that of the frame, and once framed it lands lower by the frame's caption bar.
void CentreOnScreen(QWidget* window);

// Centres the window (as CentreOnScreen) when it first shows, and leaves it where it is after:
// the user's place counts from then on.
void CentreOnFirstShow(QWidget* window);

} // namespace korvell
