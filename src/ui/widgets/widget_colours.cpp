/*
 * Both helpers edit a copy of the widget's palette and set it back, so colours other than the ones
 * named stay as they were.
 */
#include "ui/widgets/widget_colours.h"

#include <QPalette>
#include <QWidget>

namespace korvell {

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    // This covers widgets whose background role is not Window.
    palette.setColor(widget->backgroundRole(), colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace korvell
