#pragma once

// Helpers for tests against a real X server: real input through xdotool, and waiting for
// what the server shows without assuming how long it takes (WaitFor).

#include "wait_for.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

namespace korvell::test {

// What a command-line tool prints on its standard output (xdotool, xwininfo, xprop), given ten
// seconds.
inline QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Runs xdotool with the arguments; true when it succeeded.
inline bool Xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000)) {
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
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
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb((4 * x) & 255, (4 * y) & 255, blue));
        }
    }
    return image;
}

// A window of another X client (another process), as the user's other programs are: input
// over it goes to that process, not to ours. The test program runs itself with the filter
// `helperTest`, a disabled test that calls ShowForeignWindowAndWait.
inline constexpr const char* kForeignWindowVariable = "KORVELL_FOREIGN_WINDOW";

class ForeignWindow {
public:
    ForeignWindow(const char* helperTest, QRect where) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(kForeignWindowVariable), QStringLiteral("%1,%2,%3,%4")
                                                                      .arg(where.x())
                                                                      .arg(where.y())
                                                                      .arg(where.width())
                                                                      .arg(where.height()));
        m_process.setProcessEnvironment(environment);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=") + QLatin1String(helperTest),
                         QStringLiteral("--gtest_also_run_disabled_tests")});
    }
    ~ForeignWindow() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool Started() { return m_process.waitForStarted(10000); }

private:
    QProcess m_process;
};

// The body of the helper test: shows the pattern where the variable says and stays until the
// parent ends it (or a minute passes).
inline void ShowForeignWindowAndWait() {
    const QStringList parts = qEnvironmentVariable(kForeignWindowVariable).split(QLatin1Char(','));
    if (parts.size() != 4) {
        return;
    }
    const QRect where(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
    PictureWindow window(PatternPicture(where.width(), where.height()), where.topLeft());
    window.show();
    QTest::qWait(60000);
}

} // namespace korvell::test
