#pragma once

#include <QWidget>

namespace korvell {

// A small window that says the program waits for the desktop to share the screen, with a way
// out: its Cancel button (and Escape, which the capture watches) gives the main window back.
class CaptureWaitNotice : public QWidget {
    Q_OBJECT
public:
    CaptureWaitNotice();

signals:
    void Cancelled();
};

} // namespace korvell
