#pragma once

#include <QImage>
#include <QSize>

namespace korvell {

// A new image for a whole desktop's pixels, uninitialised. Its memory comes in huge pages where
// the system offers them: a fresh 1920x1080 picture costs about 2,000 page faults otherwise,
// which on some machines is 30 ms before a single pixel is written. Null when `size` is empty
// or the memory cannot be had.
QImage NewLargeImage(QSize size, QImage::Format format);

} // namespace korvell
