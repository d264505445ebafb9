#pragma once

#include <QImage>
#include <QSize>

namespace korvell {

class ScreenSource;

// A new image for a whole desktop's pixels, uninitialised. Its memory comes in huge pages where
// the system offers them: a fresh 1920x1080 picture costs about 2,000 page faults otherwise,
// which on some machines is 30 ms before a single pixel is written. Null when `size` is empty
// or the memory cannot be had.
QImage NewLargeImage(QSize size, QImage::Format format);

// The whole of a screen that is read live, pixel for pixel, in one such image whose pixel (0, 0)
// is the top-left corner of the screen's DesktopRect(); null where it cannot be read.
QImage ReadWholeDesktop(ScreenSource& screen);

} // namespace korvell
