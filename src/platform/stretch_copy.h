#pragma once

#include <QImage>
#include <QList>
#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

namespace korvell {

// The largest source rectangle a stretched copy accepts (in pixels); larger ones are refused
// rather than allocating without bound.
inline constexpr std::int64_t kMaxStretchSourcePixels = 32 * 1024 * 1024;

// The source index that destination index `d` of `destinationSize` takes when `sourceSize`
// pixels are stretched over them: the source pixel under the destination pixel's centre.
constexpr int NearestSourceIndex(int d, int destinationSize, int sourceSize) {
    return static_cast<int>((std::int64_t{2} * d + 1) * sourceSize /
                            (std::int64_t{2} * destinationSize));
}

// Reads the part `part` of the screen (in screen pixels, wholly on one display) into the
// 32-bit 0xAARRGGBB pixels starting at `topLeft`, rows `stride` pixels apart.
using ScreenPartReader =
    std::function<bool(const QRect& part, std::uint32_t* topLeft, std::int64_t stride)>;

// Builds the pixels of `source` in `buffer` (row-major, source.width() per row): opaque black
// everywhere, then the parts that lie on each display in `screens` read through `read`.
// False when the rectangle is empty or too large, or a read fails.
bool ComposeSource(const QRect& source, const QList<QRect>& screens,
                   std::vector<std::uint32_t>& buffer, const ScreenPartReader& read);
// The same straight into an image of the source's own size (a copy at scale 1, such as the whole
// desktop read at once): no buffer between, no stretching. The image becomes 32-bit opaque.
bool ComposeSource(const QRect& source, const QList<QRect>& screens, QImage& sameSize,
                   const ScreenPartReader& read);

// Stretches `sourceWidth` x `sourceHeight` pixels (row-major, 0xAARRGGBB) over the whole of
// `destination` by nearest neighbour, separately in x and y. The destination becomes a 32-bit
// opaque image of its own size.
void StretchNearest(const std::uint32_t* source, int sourceWidth, int sourceHeight,
                    QImage& destination);

} // namespace korvell
