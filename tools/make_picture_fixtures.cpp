// Writes the test pictures of tests/data/pictures/ (see make_picture_fixtures.h for what each
// shows) and checks that Qt reads each one back as intended. Built and run by
// make_picture_fixtures.sh; the output is the same on every run.

#include "make_picture_fixtures.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace korvell::fixtures;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Prints the message and ends the process with status 1. Every failure in this file comes here, so
// no later step runs after a bad file.
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "make_picture_fixtures: %s\n", what.c_str());
    std::exit(1);
}

// Little-endian, low byte first: 0x1234 is written as 34 12. Only the low 16 bits of value are
// used.
void Put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Little-endian 32 bits written as two 16-bit halves, low half first.
void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

// Writes bytes to folder/name and replaces any earlier file; a failed open or a short write stops
// the program.
void Save(const std::string& folder, const char* name, const Bytes& bytes) {
    QFile file(QString::fromStdString(folder + "/" + name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) !=
            qint64(bytes.size())) {
        Fail(std::string("cannot write ") + name);
    }
}

Bytes FromQt(const QByteArray& data) {
    return Bytes(data.begin(), data.end());
}

// BITMAPFILEHEADER and BITMAPINFOHEADER.
void BitmapHeaders(Bytes& out, int width, int height, int bits, int compression,
                   std::uint32_t paletteEntries, std::uint32_t dataSize) {
    // Pixel data starts after the 14-byte file header, the 40-byte info header and four bytes per
    // palette entry. For example, 14 + 40 + 4 × 256 = 1078 for the 256-entry palette of bomb.bmp.
    const std::uint32_t offset = 14 + 40 + 4 * paletteEntries;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + dataSize);
    Put32(out, 0);
    Put32(out, offset);
    // The info header fields follow in this fixed order: header size, width, height, planes, bits
    // per pixel, compression, data size, the two resolutions, colours used and important colours.
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height)); // positive: bottom-up rows
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(bits));
    Put32(out, static_cast<std::uint32_t>(compression));
    Put32(out, dataSize);
    Put32(out, 2835); // 72 dots per inch
    Put32(out, 2835);
    Put32(out, paletteEntries);
    Put32(out, 0);
}

Bytes GridBitmap() {
    // BMP rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up to
    // 16.
    const int rowBytes = (kGridWidth * 3 + 3) / 4 * 4;
    Bytes out;
    BitmapHeaders(out, kGridWidth, kGridHeight, 24, 0, 0,
                  static_cast<std::uint32_t>(rowBytes * kGridHeight));
    // Rows are written from the bottom up to match the positive height, each pixel stored as blue,
    // green, red, and each row padded with zeros to rowBytes.
    for (int y = kGridHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kGridWidth; ++x) {
            const QRgb c = GridColour(x, y);
            out.push_back(static_cast<std::uint8_t>(qBlue(c)));
            out.push_back(static_cast<std::uint8_t>(qGreen(c)));
            out.push_back(static_cast<std::uint8_t>(qRed(c)));
        }
        out.resize(out.size() + static_cast<std::size_t>(rowBytes - kGridWidth * 3), 0);
    }
    return out;
}

// 8-bit run-length bitmap: one run of colour 1 and then "end of bitmap", yet 16384 x 16384.
Bytes BombBitmap() {
    // In 8-bit run-length data, a (count, index) pair is one run and the escape 0, 1 ends the
    // bitmap. So these 4 bytes stand for only 255 pixels, while the header declares
    // kBombBitmapSide on each side with compression 1, which selects this encoding.
    const Bytes data = {255, 1, 0, 1}; // 255 pixels of index 1, end of bitmap
    Bytes out;
    BitmapHeaders(out, kBombBitmapSide, kBombBitmapSide, 8, 1, 256,
                  static_cast<std::uint32_t>(data.size()));
    // A grey palette: entry i holds the value i in blue, green and red, followed by a zero byte.
    for (int i = 0; i < 256; ++i) {
        Put32(out, static_cast<std::uint32_t>(i * 0x010101));
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// GIF LZW codes packed least significant bit first into sub-blocks of at most 255 bytes.
class LzwWriter {
public:
    explicit LzwWriter(int minCodeSize) : m_minCodeSize(minCodeSize) {}

    // prefix is the code of the longest run already in the table. Each new (prefix, k) pair emits
    // prefix, is added at m_next, and k starts a new run. The output is the minimum code size
    // byte, then the packed codes in sub-blocks each led by its length, then a zero-length block.
    Bytes Encode(const std::vector<int>& indexes) {
        // Codes below clear are the pixel values themselves, and clear and end take the next two
        // codes, so the first table entry is clear + 2, e.g. 10 for a minimum size of 3.
        const int clear = 1 << m_minCodeSize;
        const int end = clear + 1;
        Reset();
        Emit(clear);
        int prefix = -1;
        for (const int k : indexes) {
            if (prefix < 0) {
                prefix = k;
                continue;
            }
            const auto found = m_table.find({prefix, k});
            if (found != m_table.end()) {
                prefix = found->second;
                continue;
            }
            Emit(prefix);
            m_table[{prefix, k}] = m_next++;
            // The decoder adds its entries one code later, so it widens its codes once the
            // entry before the newest no longer fits.
            if (m_next - 1 == (1 << m_codeSize) && m_codeSize < 12) {
                ++m_codeSize;
            }
            // Clearing at 4000 entries keeps the table below the 4096 codes that 12 bits allow.
            // The clear code goes out at the current width before Reset narrows it again.
            if (m_next >= 4000) {
                Emit(clear);
                Reset();
            }
            prefix = k;
        }
        // Flushes the last run; an empty index list emits only clear and end.
        if (prefix >= 0) {
            Emit(prefix);
        }
        Emit(end);
        // Leftover bits that do not fill a byte go out as one final byte whose high bits are zero.
        if (m_bitCount > 0) {
            m_packed.push_back(static_cast<std::uint8_t>(m_bits));
        }
        Bytes out;
        out.push_back(static_cast<std::uint8_t>(m_minCodeSize));
        // Sub-blocks hold at most 255 bytes, so 600 packed bytes become blocks of 255, 255 and 90.
        for (std::size_t at = 0; at < m_packed.size(); at += 255) {
            const std::size_t size = std::min<std::size_t>(255, m_packed.size() - at);
            out.push_back(static_cast<std::uint8_t>(size));
            out.insert(out.end(), m_packed.begin() + static_cast<long>(at),
                       m_packed.begin() + static_cast<long>(at + size));
        }
        out.push_back(0); // block terminator
        return out;
    }

private:
    void Reset() {
        m_table.clear();
        m_codeSize = m_minCodeSize + 1;
        m_next = (1 << m_minCodeSize) + 2;
    }

    // Places code at the current width above the bits not yet written, then moves whole bytes out,
    // lowest first. At most 7 + 12 bits are ever pending, so 32 bits are enough.
    void Emit(int code) {
        m_bits |= static_cast<std::uint32_t>(code) << m_bitCount;
        m_bitCount += m_codeSize;
        while (m_bitCount >= 8) {
            m_packed.push_back(static_cast<std::uint8_t>(m_bits));
            m_bits >>= 8;
            m_bitCount -= 8;
        }
    }

    int m_minCodeSize;
    int m_codeSize = 0;
    int m_next = 0;
    std::map<std::pair<int, int>, int> m_table;
    std::uint32_t m_bits = 0;
    int m_bitCount = 0;
    Bytes m_packed;
};

void GifHeader(Bytes& out, int width, int height, const std::vector<QRgb>& palette) {
    // The global colour table holds 2^(n+1) entries.
    int n = 0;
    // n is the smallest value for which 2 << n covers the palette. For example, 5 colours give n =
    // 2 and an 8-entry table whose last three entries are black.
    while ((2 << n) < static_cast<int>(palette.size())) {
        ++n;
    }
    for (const char c : std::string("GIF89a")) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
    Put16(out, static_cast<unsigned>(width));
    Put16(out, static_cast<unsigned>(height));
    out.push_back(static_cast<std::uint8_t>(0x80 | 0x70 | n)); // global table, 8-bit colour
    out.push_back(0);                                          // background index
    out.push_back(0);                                          // no aspect ratio
    for (int i = 0; i < (2 << n); ++i) {
        const QRgb c = i < static_cast<int>(palette.size()) ? palette[i] : qRgb(0, 0, 0);
        out.push_back(static_cast<std::uint8_t>(qRed(c)));
        out.push_back(static_cast<std::uint8_t>(qGreen(c)));
        out.push_back(static_cast<std::uint8_t>(qBlue(c)));
    }
}

void GraphicControl(Bytes& out, int delay, int transparentIndex) {
    out.insert(out.end(), {0x21, 0xF9, 4});
    // The packed byte sets disposal method 1 and sets the transparency flag only when an index is
    // given. The delay is in hundredths of a second, so 50 is half a second.
    out.push_back(static_cast<std::uint8_t>((1 << 2) | (transparentIndex >= 0 ? 1 : 0)));
    Put16(out, static_cast<unsigned>(delay));
    out.push_back(static_cast<std::uint8_t>(transparentIndex >= 0 ? transparentIndex : 0));
    out.push_back(0);
}

// Every frame covers the whole screen from (0, 0) and uses the global palette. Its indexes must
// stay below 1 << minCodeSize, the clear code.
void GifFrame(Bytes& out, int width, int height, int minCodeSize, const std::vector<int>& indexes) {
    out.push_back(0x2C);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<unsigned>(width));
    Put16(out, static_cast<unsigned>(height));
    out.push_back(0); // no local table, not interlaced
    const Bytes data = LzwWriter(minCodeSize).Encode(indexes);
    out.insert(out.end(), data.begin(), data.end());
}

Bytes WideGif() {
    std::vector<QRgb> palette;
    for (int i = 0; i < kWideGifColours; ++i) {
        palette.push_back(WideGifPaletteColour(i));
    }
    std::vector<int> indexes;
    for (int y = 0; y < kWideGifHeight; ++y) {
        for (int x = 0; x < kWideGifWidth; ++x) {
            indexes.push_back(WideGifIndex(x, y));
        }
    }
    Bytes out;
    GifHeader(out, kWideGifWidth, kWideGifHeight, palette);
    // A minimum code size of 4 allows indexes 0 to 15.
    GifFrame(out, kWideGifWidth, kWideGifHeight, 4, indexes);
    out.push_back(0x3B);
    return out;
}

Bytes TwoFramesGif() {
    // 0 red, 1 green, 2 blue, 3 white (transparent in the first frame), 4 black.
    const std::vector<QRgb> palette = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                                       qRgb(255, 255, 255), qRgb(0, 0, 0)};
    std::vector<int> first;
    for (int y = 0; y < kTwoFramesHeight; ++y) {
        for (int x = 0; x < kTwoFramesWidth; ++x) {
            const bool right = x >= kTwoFramesWidth / 2;
            const bool bottom = y >= kTwoFramesHeight / 2;
            // Quadrants: top left is red, top right green, bottom left blue, and bottom right is
            // index 3, which the first frame's control block marks transparent.
            first.push_back(right && bottom ? 3 : (bottom ? 2 : (right ? 1 : 0)));
        }
    }
    const std::vector<int> second(static_cast<std::size_t>(kTwoFramesWidth * kTwoFramesHeight), 4);
    Bytes out;
    GifHeader(out, kTwoFramesWidth, kTwoFramesHeight, palette);
    // Loop for ever.
    out.insert(out.end(), {0x21, 0xFF, 11});
    for (const char c : std::string("NETSCAPE2.0")) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
    // A 3-byte sub-block: the value 1, then a loop count of 0 stored little-endian, then the block
    // terminator.
    out.insert(out.end(), {3, 1, 0, 0, 0});
    GraphicControl(out, 50, 3);
    GifFrame(out, kTwoFramesWidth, kTwoFramesHeight, 3, first);
    GraphicControl(out, 50, -1);
    GifFrame(out, kTwoFramesWidth, kTwoFramesHeight, 3, second);
    out.push_back(0x3B);
    return out;
}

// Declares 20000 x 20000 with the data of a few thousand pixels.
Bytes BombGif() {
    Bytes out;
    GifHeader(out, kBombSide, kBombSide, {qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // 20000 pixels of index 1 compress to a short stream, while the header declares kBombSide on
    // each side.
    GifFrame(out, kBombSide, kBombSide, 2, std::vector<int>(20000, 1));
    out.push_back(0x3B);
    return out;
}

QByteArray Jpeg(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, JpegBlockColour(x, y));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(92);
    if (!writer.write(image)) {
        Fail("cannot encode a JPEG: " + writer.errorString().toStdString());
    }
    return bytes;
}

// A small JPEG whose frame header says 20000 x 20000.
Bytes BombJpeg() {
    Bytes out = FromQt(Jpeg(16, 16));
    for (std::size_t i = 0; i + 8 < out.size(); ++i) {
        // After FF C0 come the segment length (2 bytes), precision (1), height (2) and width (2),
        // so bytes i + 5 to i + 8 hold height and width, big-endian. The loop bound keeps i + 8
        // inside the data.
        if (out[i] == 0xFF && out[i + 1] == 0xC0) { // baseline frame header
            out[i + 5] = kBombSide >> 8;
            out[i + 6] = kBombSide & 0xff;
            out[i + 7] = kBombSide >> 8;
            out[i + 8] = kBombSide & 0xff;
            return out;
        }
    }
    Fail("no frame header in the JPEG");
}

QImage Read(const std::string& folder, const char* name) {
    QImageReader reader(QString::fromStdString(folder + "/" + name));
    QImage image = reader.read();
    if (image.isNull()) {
        Fail(std::string("Qt cannot read back ") + name);
    }
    // Converting to ARGB32 lets every check compare whole 32-bit pixels, alpha included, whatever
    // format the reader returned.
    return image.convertToFormat(QImage::Format_ARGB32);
}

void Check(bool ok, const char* what) {
    if (!ok) {
        Fail(std::string("read-back check failed: ") + what);
    }
}

// The largest difference over the three colour channels, ignoring alpha: (10, 20, 30) against (12,
// 17, 30) gives 3.
int Distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

void CheckReadBack(const std::string& folder) {
    const QImage grid = Read(folder, "grid.bmp");
    Check(grid.size() == QSize(kGridWidth, kGridHeight), "grid.bmp size");
    for (int y = 0; y < kGridHeight; ++y) {
        for (int x = 0; x < kGridWidth; ++x) {
            // The BMP has no alpha, so the expected colour is made opaque and compared exactly.
            Check(grid.pixel(x, y) == (GridColour(x, y) | 0xff000000u), "grid.bmp pixels");
        }
    }
    const QImage wide = Read(folder, "wide.gif");
    Check(wide.size() == QSize(kWideGifWidth, kWideGifHeight), "wide.gif size");
    for (int y = 0; y < kWideGifHeight; ++y) {
        for (int x = 0; x < kWideGifWidth; ++x) {
            Check(wide.pixel(x, y) == (WideGifPaletteColour(WideGifIndex(x, y)) | 0xff000000u),
                  "wide.gif pixels");
        }
    }
    const QImage frames = Read(folder, "two-frames.gif");
    for (int y = 0; y < kTwoFramesHeight; ++y) {
        for (int x = 0; x < kTwoFramesWidth; ++x) {
            const QRgb want = TwoFramesFirstColour(x, y);
            // Where the wanted colour is transparent, only the alpha is checked; the colour behind
            // a transparent pixel is not compared. Only the first frame is read back.
            Check(qAlpha(want) == 0 ? qAlpha(frames.pixel(x, y)) == 0 : frames.pixel(x, y) == want,
                  "two-frames.gif first frame");
        }
    }
    for (const char* name : {"photo.jpg", "wide.jpg"}) {
        const QImage jpeg = Read(folder, name);
        // JPEG is lossy, so only the centre of each block is sampled, and each channel may differ
        // by up to 4.
        for (int y = kJpegBlock / 2; y < jpeg.height(); y += kJpegBlock) {
            for (int x = kJpegBlock / 2; x < jpeg.width(); x += kJpegBlock) {
                Check(Distance(jpeg.pixel(x, y), JpegBlockColour(x, y)) <= 4, name);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        Fail("usage: make_picture_fixtures OUTPUT-FOLDER");
    }
    const std::string folder = argv[1];
    Save(folder, "grid.bmp", GridBitmap());
    Save(folder, "wide.gif", WideGif());
    Save(folder, "two-frames.gif", TwoFramesGif());
    Save(folder, "photo.jpg", FromQt(Jpeg(kPhotoWidth, kPhotoHeight)));
    Save(folder, "wide.jpg", FromQt(Jpeg(kWideJpegWidth, kWideJpegHeight)));
    Save(folder, "bomb.bmp", BombBitmap());
    Save(folder, "bomb.gif", BombGif());
    Save(folder, "bomb.jpg", BombJpeg());
    // The bomb files are written but never read back; only the other pictures are checked.
    CheckReadBack(folder);
    return 0;
}
