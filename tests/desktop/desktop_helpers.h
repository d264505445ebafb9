#pragma once

// Helpers for tests against a real X server: real input through xdotool, and waiting for
// what the server shows without assuming how long it takes.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>

namespace korvell::test {

// Runs xdotool with the arguments; true when it succeeded.
inline bool Xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Processes events until the condition holds or the timeout passes; the condition's last value.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(10);
    }
    return true;
}

// A frameless window that the window manager (if any) leaves where it is put, showing a
// picture 1:1.
class PictureWindow : public QWidget {
public:
    PictureWindow(const QImage& picture, QPoint position)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint),
          m_picture(picture) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(QRect(position, picture.size()));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, m_picture);
    }

private:
    QImage m_picture;
};

// A picture whose pixels all differ from their neighbours: red = 4x, green = 4y, blue fixed.
inline QImage PatternPicture(int width, int height, int blue = 90) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((4 * x) & 255, (4 * y) & 255, blue));
    return image;
}

} // namespace korvell::test
