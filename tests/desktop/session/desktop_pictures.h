#pragma once

// What a desktop session shows, made for exact checks: a background whose every pixel says where
// it is, and a cursor theme whose cursors show nothing (headless outputs draw the cursor into
// their pictures, and the tests read exact pixels).

#include "session_processes.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>

#include <string>

namespace korvell::test {

// The background's pixel at (x, y): red and green are the low bytes of x and y, blue holds their
// high bits (x in its low nibble, y in its high one).
inline QRgb DesktopPixel(int x, int y) {
    return qRgb(x & 255, y & 255, ((x >> 8) & 15) | (((y >> 8) & 15) << 4));
}

// Where on the background a pixel of this colour lies.
inline QPoint DesktopPlaceOf(QRgb pixel) {
    const int blue = qBlue(pixel);
    return {qRed(pixel) + 256 * (blue & 15), qGreen(pixel) + 256 * (blue >> 4)};
}

// How many pixels of `shown` differ from the session's background at the same places (`shown`
// lying at `origin` on the output), and the smallest rectangle that holds them all.
struct BackgroundDifference {
    qint64 pixels = 0;
    QRect where;
    std::string Describe() const {
        if (pixels == 0) {
            return "none";
        }
        return std::to_string(pixels) + " pixels differ from the background, within " +
               std::to_string(where.width()) + "x" + std::to_string(where.height()) + " at " +
               std::to_string(where.x()) + "," + std::to_string(where.y());
    }
};

inline BackgroundDifference DifferenceFromBackground(const QImage& shown, QPoint origin) {
    BackgroundDifference difference;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QPoint place = origin + QPoint(x, y);
            if (shown.pixel(x, y) != DesktopPixel(place.x(), place.y())) {
                ++difference.pixels;
                difference.where |= QRect(place, QSize(1, 1));
            }
        }
    }
    return difference;
}

// Whether an output's picture (`output`, from the output's top-left corner) shows a pick's
// magnifier by the pointer: something besides the background, and none of it in the top-left
// corner, where the magnifier stands while the pointer has not been seen.
inline bool ShowsMagnifierAwayFromTheCorner(const QImage& output) {
    const BackgroundDifference difference = DifferenceFromBackground(output, QPoint());
    return difference.pixels > 0 && !difference.where.intersects(QRect(0, 0, 250, 250));
}

// The background for an output of this size, saved as a PNG at `path`.
inline bool WriteBackground(const QString& path, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            line[x] = DesktopPixel(x, y);
        }
    }
    return image.save(path, "PNG");
}

// A cursor theme named "invisible" in the session's folder "icons", whose every cursor is one
// transparent pixel.
inline bool WriteInvisibleCursors(SessionProcesses& session) {
    if (!QDir().mkpath(session.Folder() + QStringLiteral("/icons/invisible/cursors"))) {
        return false;
    }
    QByteArray cursor;
    const auto word = [&cursor](quint32 value) {
        for (int i = 0; i < 4; ++i) {
            cursor.append(static_cast<char>((value >> (8 * i)) & 0xff));
        }
    };
    constexpr quint32 kImage = 0xfffd0002;
    cursor.append("Xcur");
    word(16);      // header size
    word(0x10000); // version
    word(1);       // one entry in the table of contents
    word(kImage);
    word(24); // nominal size
    word(28); // where the image starts
    for (const quint32 value : {36u, kImage, 24u, 1u, 1u, 1u, 0u, 0u, 0u}) {
        word(value); // image header: size, type, nominal size, version, 1x1, hot spot, delay
    }
    word(0); // the one pixel, fully transparent
    if (!session.WriteFile(QStringLiteral("icons/invisible/index.theme"),
                           "[Icon Theme]\nName=invisible\n")) {
        return false;
    }
    for (const char* name : {"default",    "left_ptr",       "arrow",         "top_left_arrow",
                             "crosshair",  "cross",          "tcross",        "pointer",
                             "hand1",      "hand2",          "pointing_hand", "text",
                             "xterm",      "ibeam",          "wait",          "watch",
                             "progress",   "left_ptr_watch", "not-allowed",   "forbidden",
                             "all-scroll", "grab",           "grabbing",      "openhand",
                             "closedhand", "size_all",       "fleur",         "move"}) {
        if (!session.WriteFile(QStringLiteral("icons/invisible/cursors/") + QLatin1String(name),
                               cursor)) {
            return false;
        }
    }
    return true;
}

// The environment that makes X cursor readers (Qt, the compositors) use the invisible theme.
inline void UseInvisibleCursors(const SessionProcesses& session, QProcessEnvironment& environment) {
    environment.insert(QStringLiteral("XCURSOR_PATH"), session.Folder() + QStringLiteral("/icons"));
    environment.insert(QStringLiteral("XCURSOR_THEME"), QStringLiteral("invisible"));
    environment.insert(QStringLiteral("XCURSOR_SIZE"), QStringLiteral("24"));
}

} // namespace korvell::test
