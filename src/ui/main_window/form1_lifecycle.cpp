#include "ui/main_window/form1.h"
#include "ui_form1.h"

#include <QApplication>
#include <QCloseEvent>

namespace korvell {

// Closing the main window ends the program: every other window of it closes too, the most
// recently created first, and nothing is saved.
void Form1::closeEvent(QCloseEvent* event) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget* window = *it;
        if (window != this && window->isVisible()) {
            window->close();
        }
    }
    QWidget::closeEvent(event);
}

} // namespace korvell
