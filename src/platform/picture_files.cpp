#include "platform/picture_files.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <QImageWriter>
#include <QRect>

#include <algorithm>
#include <span>

namespace korvell {

namespace {

bool WithinBound(const QSize& size) {
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxPictureSide &&
           size.height() <= kMaxPictureSide &&
           std::int64_t{size.width()} * size.height() <= kMaxPicturePixels;
}

// Whether the file is a progressive JPEG, told by its frame header: libjpeg must read every scan
// and keep every coefficient of such a picture before it can give the first row. The file is left
// at its start.
bool IsProgressiveJpeg(QFile& file) {
    constexpr qint64 kSearched = 1 << 20; // the frame header follows the metadata segments
    bool progressive = false;
    QByteArray start = file.read(2);
    if (start.size() == 2 && uchar(start[0]) == 0xFF && uchar(start[1]) == 0xD8) {
        while (file.pos() < kSearched) {
            const QByteArray marker = file.read(4);
            if (marker.size() < 4 || uchar(marker[0]) != 0xFF) {
                break;
            }
            const uchar kind = uchar(marker[1]);
            if (kind == 0xFF) { // fill byte before a marker
                file.seek(file.pos() - 3);
                continue;
            }
            const bool frame =
                kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
            if (frame) {
                progressive = kind == 0xC2 || kind == 0xC6 || kind == 0xCA || kind == 0xCE;
                break;
            }
            const int length = uchar(marker[2]) << 8 | uchar(marker[3]);
            if (length < 2 || !file.seek(file.pos() + length - 2)) {
                break;
            }
        }
    }
    file.seek(0);
    return progressive;
}

} // namespace

std::optional<QImage> LoadContainerPicture(const QString& path, QSize shown) {
    // Only a regular file is opened: a FIFO would block the open, a device never end.
    if (path.isEmpty() || !QFileInfo(path).isFile() || shown.isEmpty()) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const bool progressiveJpeg = IsProgressiveJpeg(file); // read before the reader takes the file
    QImageReader reader(&file); // the format comes from the content: saves put BMP data in .jpg
    reader.setAutoTransform(false);
    if (!reader.canRead()) {
        return std::nullopt;
    }
    // The declared size, read from the header alone. A format that declares none is bounded by
    // the allocation limit while decoding.
    const QSize declared = reader.size();
    if (declared.isValid() && !WithinBound(declared)) {
        return std::nullopt;
    }
    const bool decodesPart = reader.supportsOption(QImageIOHandler::ClipRect) && !progressiveJpeg;
    if (!decodesPart && declared.isValid() &&
        std::int64_t{declared.width()} * declared.height() > kMaxWholeDecodePixels) {
        return std::nullopt;
    }
    // Global to the reader, so set for each load; the largest picture within the bound fits,
    // nothing beyond.
    QImageReader::setAllocationLimit(decodesPart ? kPictureAllocationLimitMiB
                                                 : kWholeDecodeAllocationLimitMiB);
    const QRect visible(QPoint(0, 0), shown);
    if (declared.isValid() && decodesPart) {
        reader.setClipRect(visible.intersected(QRect(QPoint(0, 0), declared)));
    }
    QImage picture = reader.read(); // the first frame of an animation
    if (picture.isNull() || !WithinBound(picture.size())) {
        return std::nullopt;
    }
    if (!visible.contains(picture.rect())) {
        picture = picture.copy(visible.intersected(picture.rect()));
    }
    const auto format =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (picture.format() != format) {
        picture.convertTo(format);
    }
    if (picture.isNull()) {
        return std::nullopt;
    }
    return picture;
}

QByteArray EncodeBitmap(const QImage& image) {
    if (image.isNull()) {
        return {};
    }
    // Qt's BMP writer stores an RGB888 image as 24 bits per pixel with the 40-byte header.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    if (rgb.isNull() || !writer.write(rgb)) {
        return {};
    }
    return bytes;
}

AtomicWriteResult SaveBitmapAtomically(const QImage& image, const std::string& path) {
    if (image.isNull()) {
        return {false, "No picture"};
    }
    const QByteArray bytes = EncodeBitmap(image);
    if (bytes.isEmpty()) {
        return {false, "The picture could not be encoded"};
    }
    return WriteFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                               static_cast<std::size_t>(bytes.size())));
}

} // namespace korvell
