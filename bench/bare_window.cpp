// The baseline of the start-up benchmark: the least a Qt Widgets program does to show a window
// of the main window's size.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(744, 633);
    window.show();
    return QApplication::exec();
}
