/*
 * Builds a screen rectangle's pixels from the displays it overlaps and stretches them over an
 * image by nearest neighbour. A ScreenPartReader fills each display's share of the rectangle. The
 * buffer form of ComposeSource is meant to be followed by StretchNearest, which scales that buffer
 * to any size; the image form writes a same-size picture directly. Every path leaves pixels
 * opaque: gaps are opaque black, and read pixels get their top byte forced to 0xFF.
 */
#include "platform/stretch_copy.h"

#include <QRegion>

#include <algorithm>

namespace korvell {

namespace {
// Alpha 0xFF with zero colour; OR-ing it into a pixel sets only the top byte.
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;
}

bool ComposeSource(const QRect& source, const QList<QRect>& screens,
                   std::vector<std::uint32_t>& buffer, const ScreenPartReader& read) {
    // An empty or inverted rectangle would give a zero or negative pixel count.
    if (source.width() <= 0 || source.height() <= 0) {
        return false;
    }
    const std::int64_t width = source.width();
    // Multiplied in 64 bits, so a huge rectangle is caught by the limit instead of overflowing
    // int.
    const std::int64_t count = width * source.height();
    if (count > kMaxStretchSourcePixels) {
        return false;
    }
    // Filled black first, so any pixel no display covers stays opaque black.
    buffer.assign(static_cast<std::size_t>(count), kOpaqueBlack);
    for (const QRect& screen : screens) {
        // Displays may lie partly outside the rectangle; only the overlap is read, and it is
        // addressed relative to source's corner.
        const QRect part = source.intersected(screen);
        if (part.isEmpty()) {
            continue;
        }
        // For example, with source at (-100, 0) and width 300, a display part starting at (0, 10)
        // begins at index 10 * 300 + 100.
        std::uint32_t* topLeft =
            buffer.data() + (part.top() - source.top()) * width + (part.left() - source.left());
        // One failed read fails the whole composition, and the buffer may then hold a partial
        // picture.
        if (!read(part, topLeft, width)) {
            return false;
        }
    }
    return true;
}

bool ComposeSource(const QRect& source, const QList<QRect>& screens, QImage& sameSize,
                   const ScreenPartReader& read) {
    if (source.isEmpty() || sameSize.size() != source.size() ||
        std::int64_t{source.width()} * source.height() > kMaxStretchSourcePixels) {
        return false;
    }
    // Only a 32-bit RGB image can take raw 0xAARRGGBB writes. A new image's pixels are undefined
    // until the gap fill and reads below cover them all.
    if (sameSize.format() != QImage::Format_RGB32) {
        sameSize = QImage(source.size(), QImage::Format_RGB32);
    }
    auto* bits = reinterpret_cast<std::uint32_t*>(sameSize.bits());
    // Image rows may be padded, so the reader is given the image's own row length in pixels rather
    // than source.width().
    const std::int64_t stride = sameSize.bytesPerLine() / 4;
    // Black only where no display is: a fresh picture of a whole desktop is written once.
    QRegion uncovered(source);
    for (const QRect& screen : screens) {
        uncovered -= screen;
    }
    // QRegion yields the uncovered area as disjoint rectangles, so no pixel is filled twice.
    for (const QRect& gap : uncovered) {
        for (int y = gap.top(); y <= gap.bottom(); ++y) {
            std::uint32_t* row = bits + (y - source.top()) * stride + (gap.left() - source.left());
            std::fill(row, row + gap.width(), kOpaqueBlack);
        }
    }
    for (const QRect& screen : screens) {
        const QRect part = source.intersected(screen);
        if (part.isEmpty()) {
            continue;
        }
        std::uint32_t* topLeft =
            bits + (part.top() - source.top()) * stride + (part.left() - source.left());
        if (!read(part, topLeft, stride)) {
            return false;
        }
        // What a display gives has an undefined pad byte where 32-bit RGB wants it opaque.
        for (int y = 0; y < part.height(); ++y) {
            std::uint32_t* row = topLeft + y * stride;
            for (int x = 0; x < part.width(); ++x) {
                row[x] |= kOpaqueBlack;
            }
        }
    }
    return true;
}

// Each destination pixel takes the source pixel under its centre; the column map is worked out
// once, and a destination row whose source row repeats is copied from the row above.
void StretchNearest(const std::uint32_t* source, int sourceWidth, int sourceHeight,
                    QImage& destination) {
    if (destination.isNull() || sourceWidth <= 0 || sourceHeight <= 0) {
        return;
    }
    // Other formats are converted so that the scan lines hold 32-bit pixels; ARGB32 is kept as it
    // is.
    if (destination.format() != QImage::Format_RGB32 &&
        destination.format() != QImage::Format_ARGB32) {
        destination.convertTo(QImage::Format_RGB32);
    }
    const int width = destination.width();
    const int height = destination.height();
    std::vector<int> columns(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        columns[static_cast<std::size_t>(x)] = NearestSourceIndex(x, width, sourceWidth);
    }
    // Starts at -1, so the first row is always computed and the copy never reads row -1.
    int previousRow = -1;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(destination.scanLine(y));
        // For example, with 2 source rows over 4 destination rows, the rows map to 0, 0, 1, 1.
        const int row = NearestSourceIndex(y, height, sourceHeight);
        if (row == previousRow) {
            // Enlarged in y: the line repeats the one above.
            const auto* above =
                reinterpret_cast<const std::uint32_t*>(destination.constScanLine(y - 1));
            std::copy(above, above + width, line);
            continue;
        }
        previousRow = row;
        const std::uint32_t* sourceLine = source + static_cast<std::int64_t>(row) * sourceWidth;
        for (int x = 0; x < width; ++x) {
            // The OR makes the pixel opaque whatever alpha the source held.
            line[x] = sourceLine[columns[static_cast<std::size_t>(x)]] | kOpaqueBlack;
        }
    }
}

} // namespace korvell
