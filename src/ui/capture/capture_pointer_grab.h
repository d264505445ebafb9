#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace korvell {

// Keeps the mouse for a capture while the main window is hidden. X ends the pointer grab a
// press gives when the pressed window is unmapped, so the release would be lost; instead a 1 x 1
// window off the screen takes the pointer (an active grab, showing the crosshair everywhere)
// and reports the release wherever it happens. Taken at the press, before the window hides,
// so that a release during the fade is not lost either.
class CapturePointerGrab : public QObject {
    Q_OBJECT
public:
    explicit CapturePointerGrab(QObject* parent = nullptr);
    ~CapturePointerGrab() override;

    void Start();
    void Stop();
    bool IsActive() const { return m_active; }

    // The window holding the grab (for tests).
    QWidget* Window() const { return m_window.data(); }

signals:
    // A mouse button was released while the grab was held.
    void Released(Qt::MouseButton button);

private:
    QPointer<QWidget> m_window;
    bool m_active = false;
};

} // namespace korvell
