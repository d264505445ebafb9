#pragma once

// A desktop of two monitors side by side on one X screen of its own (Xvfb), whose root window
// shows a picture in which every pixel tells where it is.

#include "desktop_helpers.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtGui/qrgb.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace korvell::test {

inline constexpr int kRootWidth = 2560;
inline constexpr int kRootHeight = 1024;
inline constexpr int kBoundary = 1280; // LEFT is left of it, RIGHT from it on

// The root window's picture: every pixel of the desktop tells where it is.
inline QRgb DesktopPixel(int x, int y) {
    return qRgb(x & 255, y & 255, ((x >> 8) << 4) | (y >> 8));
}

// The atom named `name` on the connection's server; XCB_ATOM_NONE where it cannot be had.
inline xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Makes the picture the root window's background of the X server `display` (null: $DISPLAY),
// so it shows wherever no window is.
class RootPattern {
public:
    explicit RootPattern(const char* display = nullptr) {
        int screenNumber = 0;
        m_connection = xcb_connect(display, &screenNumber);
        if (xcb_connection_has_error(m_connection)) {
            return;
        }
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const xcb_pixmap_t pixmap = xcb_generate_id(m_connection);
        xcb_create_pixmap(m_connection, screen->root_depth, pixmap, screen->root, kRootWidth,
                          kRootHeight);
        const xcb_gcontext_t gc = xcb_generate_id(m_connection);
        xcb_create_gc(m_connection, gc, pixmap, 0, nullptr);
        constexpr int kRows = 16; // stays under the core request size
        std::vector<std::uint32_t> strip(std::size_t{kRootWidth} * kRows);
        for (int top = 0; top < kRootHeight; top += kRows) {
            for (int y = 0; y < kRows; ++y) {
                for (int x = 0; x < kRootWidth; ++x) {
                    strip[std::size_t(y) * kRootWidth + x] = DesktopPixel(x, top + y) & 0xFFFFFFu;
                }
            }
            xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, kRootWidth, kRows, 0,
                          static_cast<std::int16_t>(top), 0, screen->root_depth,
                          static_cast<std::uint32_t>(strip.size() * 4),
                          reinterpret_cast<const std::uint8_t*>(strip.data()));
        }
        const std::uint32_t background = pixmap;
        xcb_change_window_attributes(m_connection, screen->root, XCB_CW_BACK_PIXMAP, &background);
        xcb_clear_area(m_connection, 0, screen->root, 0, 0, 0, 0);
        // Named as the desktop's background too, which is what a compositing manager paints
        // (it draws the root itself); the picture lives as long as this connection.
        const xcb_atom_t name = InternAtom(m_connection, "_XROOTPMAP_ID");
        if (name != XCB_ATOM_NONE) {
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, screen->root, name,
                                XCB_ATOM_PIXMAP, 32, 1, &pixmap);
        }
        xcb_free_gc(m_connection, gc);
        Sync();
    }
    ~RootPattern() { xcb_disconnect(m_connection); }
    RootPattern(const RootPattern&) = delete;
    RootPattern& operator=(const RootPattern&) = delete;

private:
    void Sync() { // waits until the server has done every request so far
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    xcb_connection_t* m_connection = nullptr;
};

// Xvfb with one 2560 x 1024 screen made into the RandR monitors LEFT and RIGHT.
class TwoMonitorXvfb {
public:
    ~TwoMonitorXvfb() {
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.terminate();
            m_xvfb.waitForFinished(5000);
        }
    }

    // Empty when the desktop is up; else what went wrong.
    QString Start() {
        int display = 140;
        while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)) ||
               QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(display))) {
            ++display;
        }
        m_display = QStringLiteral(":%1").arg(display);
        m_xvfb.start(QStringLiteral("Xvfb"),
                     {m_display, "-screen", "0", "2560x1024x24", "-noreset", "-nolisten", "tcp"});
        if (!m_xvfb.waitForStarted(10000)) {
            return QStringLiteral("Xvfb did not start");
        }
        if (!WaitFor(
                [&] {
                    return QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display));
                },
                10000)) {
            return QStringLiteral("Xvfb opened no socket");
        }
        if (!RunOnDisplay("xrandr", {"--setmonitor", "LEFT", "1280/338x1024/270+0+0", "screen"}) ||
            !RunOnDisplay("xrandr",
                          {"--setmonitor", "RIGHT", "1280/338x1024/270+1280+0", "none"})) {
            return QStringLiteral("xrandr could not make the two monitors");
        }
        return {};
    }

    const QString& Display() const { return m_display; }

    // The environment of a program on this desktop, with Qt's X11 platform.
    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }

    // Runs a program on this desktop and waits for it; true when it succeeded.
    bool RunOnDisplay(const char* program, const QStringList& arguments,
                      QByteArray* output = nullptr) const {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start(QLatin1String(program), arguments);
        const bool done = process.waitForFinished(10000) &&
                          process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (output != nullptr) {
            *output = process.readAllStandardOutput();
        }
        return done;
    }

private:
    QString m_display;
    QProcess m_xvfb;
};

} // namespace korvell::test
