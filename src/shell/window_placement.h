#pragma once

#include <Qt>

class QWidget;

namespace korvell {

// A fixed single border with a close box and neither maximise nor minimise box.
inline constexpr Qt::WindowFlags kFixedWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowCloseButtonHint;

// Moves a window so that its frame is centred on the available area of its screen.
void CentreOnScreen(QWidget* window);

} // namespace korvell
