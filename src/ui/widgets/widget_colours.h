#pragma once

#include <QColor>

class QWidget;

namespace korvell {

// The colour of a widget's text (labels and entry fields alike).
void SetTextColour(QWidget* widget, const QColor& colour);

// A solid background filled behind the widget.
void SetBackground(QWidget* widget, const QColor& colour);

} // namespace korvell
