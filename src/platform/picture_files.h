#pragma once

#include "palette/atomic_file.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace korvell {

// The drawing area of the picture container: a loaded picture shows this much of itself at most.
inline constexpr QSize kContainerPictureSize{708, 132};

// Decompression-bomb bound: a picture whose declared size has a side above 32768 pixels or more
// than 100 megapixels is refused before anything is decoded. 100 megapixels covers the photos of
// today's cameras; formats that cannot decode part of a picture (BMP, GIF) allocate the whole of
// it, at most 400 MB at 4 bytes per pixel, which the reader's allocation limit allows and no more.
inline constexpr int kMaxPictureSide = 32768;
inline constexpr std::int64_t kMaxPicturePixels = 100'000'000;
inline constexpr int kPictureAllocationLimitMiB = 400;
// A picture that must be decoded whole to show its top-left part (BMP, GIF, PNG, progressive
// JPEG) is held to 16 MiB pixels, 64 MiB decoded: a small file declaring a large picture must not
// take seconds and hundreds of megabytes to fill pixels nobody sees.
inline constexpr std::int64_t kMaxWholeDecodePixels = 16 * 1024 * 1024;
inline constexpr int kWholeDecodeAllocationLimitMiB = 64;

// Reads a picture file for the container: what the container shows of it when drawn at its own
// size from the top-left corner, that is its top-left min(width, shown.width()) x
// min(height, shown.height()) pixels. Any format the installed image plugins read (BMP, JPEG and
// GIF at least), told by the file's content whatever its name says; the first frame of an
// animation; no orientation tag applied. Where the format can decode part of a picture (JPEG)
// only the shown part is decoded. The result is Format_RGB32, or Format_ARGB32_Premultiplied when
// the picture has transparency (drawn over the container's back colour).
//
// nullopt, without a message: no such file, a folder or a device, a file that is no readable
// picture, a picture of declared size beyond the bound above, or a decode that fails.
std::optional<QImage> LoadContainerPicture(const QString& path,
                                           QSize shown = kContainerPictureSize);

// The Windows bitmap file of an image: header "BM", 40-byte information header, 24 bits per
// pixel, uncompressed rows. Transparency is dropped. Empty for a null image.
QByteArray EncodeBitmap(const QImage& image);

// Writes EncodeBitmap(image) to `path` through WriteFileAtomically, whatever the name's extension:
// an existing file is replaced, or on failure kept byte for byte; the reason says why it failed
// ("No picture" for a null image).
AtomicWriteResult SaveBitmapAtomically(const QImage& image, const std::string& path);

} // namespace korvell
