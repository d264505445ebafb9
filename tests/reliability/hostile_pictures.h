#pragma once

// A deterministic set of damaged and hostile picture files: sound BMP, JPEG, GIF and PNG pictures
// made here (GIFs from the test fixtures, as Qt writes no GIF), then truncated, with bytes
// flipped, with headers that lie about the size, with huge declared sizes, and decompression
// bombs (small files that decode into a huge picture). The same seed gives the same files.

#include "temp_folder.h"
#include "test_paths.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace korvell::test {

struct HostilePicture {
    std::string name; // says what was done to it
    std::vector<unsigned char> bytes;
};

namespace hostile {

using Bytes = std::vector<unsigned char>;

inline Bytes Encoded(const QImage& image, const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return Bytes(bytes.begin(), bytes.end());
}

inline QImage Scene(int width, int height, bool alpha) {
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160, alpha ? 128 : 255));
    QPainter painter(&image);
    for (int i = 0; i < 12; ++i) {
        painter.fillRect(i * width / 12, 0, width / 24 + 1, height,
                         QColor::fromHsv(i * 30, 220, 230));
    }
    painter.drawEllipse(QRect(5, 5, width - 10, height - 10));
    return image;
}

// The CRC-32 of PNG chunks (the zlib polynomial, reflected).
inline std::uint32_t Crc32(const unsigned char* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
    }
    return ~crc;
}

inline void PutBe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.at(at + i) = static_cast<unsigned char>(value >> (24 - 8 * i));
    }
}
inline void PutLe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.at(at + i) = static_cast<unsigned char>(value >> (8 * i));
    }
}
inline void PutLe16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    bytes.at(at) = static_cast<unsigned char>(value);
    bytes.at(at + 1) = static_cast<unsigned char>(value >> 8);
}
inline void PutBe16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    bytes.at(at) = static_cast<unsigned char>(value >> 8);
    bytes.at(at + 1) = static_cast<unsigned char>(value);
}

// A PNG chunk with its CRC, so that a lying header still passes the reader's checks.
inline void AppendChunk(Bytes& png, const char* type, const Bytes& data) {
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    const auto length = static_cast<std::uint32_t>(data.size());
    png.push_back(static_cast<unsigned char>(length >> 24));
    png.push_back(static_cast<unsigned char>(length >> 16));
    png.push_back(static_cast<unsigned char>(length >> 8));
    png.push_back(static_cast<unsigned char>(length));
    png.insert(png.end(), body.begin(), body.end());
    const std::uint32_t crc = Crc32(body.data(), body.size());
    png.push_back(static_cast<unsigned char>(crc >> 24));
    png.push_back(static_cast<unsigned char>(crc >> 16));
    png.push_back(static_cast<unsigned char>(crc >> 8));
    png.push_back(static_cast<unsigned char>(crc));
}

// Rewrites the PNG's IHDR size and its CRC.
inline Bytes PngWithSize(Bytes png, std::uint32_t width, std::uint32_t height) {
    PutBe32(png, 16, width);
    PutBe32(png, 20, height);
    const std::uint32_t crc = Crc32(png.data() + 12, 17);
    PutBe32(png, 29, crc);
    return png;
}

// A grey PNG of the given size whose pixel data is all zeros: a few kilobytes that decode into
// width x height pixels.
inline Bytes PngBomb(std::uint32_t width, std::uint32_t height) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header(13, 0);
    PutBe32(header, 0, width);
    PutBe32(header, 4, height);
    header[8] = 8; // bit depth; colour type 0 (grey)
    AppendChunk(png, "IHDR", header);
    // Rows of a filter byte and zero pixels, compressed by zlib (qCompress puts the length
    // before the zlib stream).
    const QByteArray rows(static_cast<qsizetype>(width + 1) * height, '\0');
    const QByteArray compressed = qCompress(rows, 9);
    const Bytes data(compressed.begin() + 4, compressed.end());
    AppendChunk(png, "IDAT", data);
    AppendChunk(png, "IEND", {});
    return png;
}

// The offset of a JPEG's start-of-frame height field, or 0.
inline std::size_t JpegSizeField(const Bytes& jpeg) {
    for (std::size_t at = 2; at + 9 < jpeg.size(); ++at) {
        if (jpeg[at] == 0xFF && (jpeg[at + 1] == 0xC0 || jpeg[at + 1] == 0xC2)) {
            return at + 5;
        }
    }
    return 0;
}

} // namespace hostile

// The damaged set (`count` files, four formats in turn) followed by the bombs.
inline std::vector<HostilePicture> MakeHostilePictures(int count, std::uint32_t seed) {
    using namespace hostile;
    const QImage small = Scene(97, 61, false);
    const QImage wide = Scene(900, 150, true);
    struct Base {
        const char* format;
        Bytes bytes;
    };
    const std::string data = std::string(kDataDir) + "/pictures/";
    const std::vector<Base> bases[] = {
        {{"bmp", Encoded(small, "BMP")}, {"bmp", ReadBytes(data + "grid.bmp")}},
        {{"jpg", Encoded(small, "JPEG")}, {"jpg", Encoded(wide, "JPEG", true)}},
        {{"gif", ReadBytes(data + "wide.gif")}, {"gif", ReadBytes(data + "two-frames.gif")}},
        {{"png", Encoded(small, "PNG")}, {"png", Encoded(wide, "PNG")}},
    };
    std::mt19937 random(seed);
    const auto below = [&random](std::size_t n) { return n == 0 ? 0 : random() % n; };
    // Sizes a lying header claims: nothing, tiny, negative, the bounds and beyond.
    const std::uint32_t lies[] = {0,     1,     0xFFFFFFFF, 0x80000000, 32767,
                                  32768, 32769, 65535,      20000,      7000};

    std::vector<HostilePicture> set;
    for (int i = 0; i < count; ++i) {
        const auto& kind = bases[i % 4];
        const Base& base = kind[below(kind.size())];
        Bytes bytes = base.bytes;
        std::string what;
        switch (below(4)) {
        case 0: { // truncated anywhere, the header included
            const std::size_t keep = below(bytes.size());
            bytes.resize(keep);
            what = "cut-" + std::to_string(keep);
            break;
        }
        case 1: { // a few bytes flipped, mostly in the first kilobyte where the headers are
            const std::size_t flips = 1 + below(16);
            for (std::size_t f = 0; f < flips; ++f) {
                const std::size_t at =
                    below(random() % 2 ? std::min<std::size_t>(bytes.size(), 1024) : bytes.size());
                bytes[at] ^= static_cast<unsigned char>(1 + below(255));
            }
            what = "flipped-" + std::to_string(flips);
            break;
        }
        default: { // a header lying about the size (twice as often: it is where bombs live)
            const std::uint32_t width = lies[below(std::size(lies))];
            const std::uint32_t height = lies[below(std::size(lies))];
            const std::string format = base.format;
            if (format == "bmp") {
                PutLe32(bytes, 18, width);
                PutLe32(bytes, 22, height);
            } else if (format == "gif") {
                PutLe16(bytes, 6, static_cast<std::uint16_t>(width));
                PutLe16(bytes, 8, static_cast<std::uint16_t>(height));
            } else if (format == "png") {
                bytes = PngWithSize(bytes, width, height);
            } else if (const std::size_t at = JpegSizeField(bytes)) {
                PutBe16(bytes, at, static_cast<std::uint16_t>(height));
                PutBe16(bytes, at + 2, static_cast<std::uint16_t>(width));
            }
            what = "size-" + std::to_string(width) + "x" + std::to_string(height);
            break;
        }
        }
        set.push_back({std::to_string(i) + "-" + what + "." + base.format, std::move(bytes)});
    }

    // Decompression bombs: small files whose pictures are huge, within the bounds and beyond.
    set.push_back({"bomb-png-4096x4096.png", PngBomb(4096, 4096)}); // the most decoded whole
    set.push_back({"bomb-png-4097x4096.png", PngBomb(4097, 4096)}); // one column beyond
    set.push_back({"bomb-png-32768x1.png", PngBomb(32768, 1)});
    for (const char* fixture : {"bomb.bmp", "bomb.gif", "bomb.jpg"}) {
        set.push_back({std::string("fixture-") + fixture, ReadBytes(data + fixture)});
    }
    Bytes gif = ReadBytes(data + "wide.gif"); // a large screen around a small picture
    for (const std::uint16_t side :
         {std::uint16_t{4096}, std::uint16_t{4097}, std::uint16_t{8000}, std::uint16_t{65535}}) {
        PutLe16(gif, 6, side);
        PutLe16(gif, 8, side);
        set.push_back({"bomb-gif-screen-" + std::to_string(side) + ".gif", gif});
    }
    Bytes progressive = Encoded(wide, "JPEG", true); // libjpeg keeps every coefficient of these
    if (const std::size_t at = JpegSizeField(progressive)) {
        for (const std::uint16_t side :
             {std::uint16_t{4096}, std::uint16_t{9000}, std::uint16_t{30000}}) {
            PutBe16(progressive, at, side);
            PutBe16(progressive, at + 2, side);
            set.push_back({"bomb-progressive-" + std::to_string(side) + ".jpg", progressive});
        }
    }
    Bytes baseline = Encoded(wide, "JPEG"); // decoded only as far as the container shows
    if (const std::size_t at = JpegSizeField(baseline)) {
        PutBe16(baseline, at, 9000);
        PutBe16(baseline, at + 2, 9000);
        set.push_back({"bomb-baseline-9000.jpg", baseline});
    }
    return set;
}

} // namespace korvell::test
