#pragma once

// The pictures of tests/data/pictures/: what each one shows, shared by the program that writes
// them (make_picture_fixtures.cpp) and the tests that read them.

#include <QtGui/qrgb.h>

namespace korvell::fixtures {

// grid.bmp: 63 x 48, 24 bits per pixel, bottom-up rows, every pixel a different colour.
inline constexpr int kGridWidth = 63; // rows of 189 bytes, padded to 192
inline constexpr int kGridHeight = 48;
inline QRgb GridColour(int x, int y) {
    return qRgb((x * 4) & 255, (y * 5) & 255, (x * y + 17) & 255);
}

// wide.gif: 1000 x 300 in 16 colours, larger than the container in both directions.
inline constexpr int kWideGifWidth = 1000;
inline constexpr int kWideGifHeight = 300;
inline constexpr int kWideGifColours = 16;
inline int WideGifIndex(int x, int y) {
    return (x / 7 + (y / 5) * 3) % kWideGifColours;
}
inline QRgb WideGifPaletteColour(int index) {
    return qRgb(index * 16, 255 - index * 16, (index * 97) & 255);
}

// two-frames.gif: 40 x 30, an animation of two frames. The first shows red, green and blue
// quadrants and a transparent bottom-right quadrant; the second is black all over.
inline constexpr int kTwoFramesWidth = 40;
inline constexpr int kTwoFramesHeight = 30;
inline QRgb TwoFramesFirstColour(int x, int y) {
    const bool right = x >= kTwoFramesWidth / 2;
    const bool bottom = y >= kTwoFramesHeight / 2;
    if (right && bottom) {
        return qRgba(0, 0, 0, 0);
    }
    return bottom ? qRgb(0, 0, 255) : (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0));
}

// photo.jpg (96 x 64) and wide.jpg (1200 x 400): flat 16 x 16 blocks, aligned with the JPEG
// blocks so that each decodes to within a few levels of its colour.
inline constexpr int kPhotoWidth = 96;
inline constexpr int kPhotoHeight = 64;
inline constexpr int kWideJpegWidth = 1200;
inline constexpr int kWideJpegHeight = 400;
inline constexpr int kJpegBlock = 16;
inline QRgb JpegBlockColour(int x, int y) {
    const int bx = x / kJpegBlock;
    const int by = y / kJpegBlock;
    return qRgb((bx * 40 + 20) & 255, (by * 60 + 30) & 255, ((bx + by) * 25) & 255);
}

// bomb.gif and bomb.jpg: a few hundred bytes that declare a picture of 20000 x 20000 pixels.
// bomb.bmp (8-bit run-length) declares 16384 x 16384, the largest bitmap Qt's reader accepts.
inline constexpr int kBombSide = 20000;
inline constexpr int kBombBitmapSide = 16384;

} // namespace korvell::fixtures
