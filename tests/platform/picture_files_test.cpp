/*
 * Tests two things. The first is loading a picture file into the container's image:
 * LoadContainerPicture returns an optional QImage, clipped to the shown area, or nothing for files
 * it refuses. The second is saving an image as an uncompressed 24-bit bitmap with
 * SaveBitmapAtomically, which returns a result holding ok and reason. Fixtures from the test data
 * folder are checked pixel by pixel against the colour functions that describe them. Other cases
 * write damaged or hostile copies into a TempFolder and expect each to load within bounds or be
 * refused. Save checks parse the written header with Le32 and count the folder's entries, so that
 * no temporary file is left behind.
 */
#include "platform/picture_files.h"

#include "../../tools/make_picture_fixtures.h"
#include "colour/colour.h"
#include "colour/web_safe_image.h"
#include "palette/paths.h"
#include "temp_folder.h"
#include "test_paths.h"

#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace korvell {
namespace {

using test::FolderEntries;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;
namespace fx = korvell::fixtures;

// Builds the path of a fixture in the pictures folder under the test data directory.
std::string Fixture(const std::string& name) {
    return std::string(test::kDataDir) + "/pictures/" + name;
}

// The default shown area is the container's size, which the tests below expect to clip larger
// pictures to 708 x 132.
std::optional<QImage> Load(const std::string& path, QSize shown = kContainerPictureSize) {
    return LoadContainerPicture(QString::fromStdString(path), shown);
}

// Takes the largest single-channel difference and ignores alpha. For example, (10, 20, 30) against
// (13, 18, 30) gives 3. The JPEG checks allow up to 4.
int Distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Reads a little-endian 32-bit value starting at `at`, with no bounds check, so the caller must
// keep at + 3 inside the buffer. For example, the bytes 36 00 00 00 give 54.
std::uint32_t Le32(const Bytes& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
           std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

// Writes the low byte first. For example, 708 (0x2C4) becomes C4 02 00 00.
void PutLe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// --- Loading ----------------------------------------------------------------------------------

TEST(LoadContainerPictureTest, BitmapLoadsPixelForPixel) {
    const auto picture = Load(Fixture("grid.bmp"));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->size(), QSize(fx::kGridWidth, fx::kGridHeight));
    // An opaque bitmap is expected in RGB32, the layout the web-safe conversion below works on.
    EXPECT_EQ(picture->format(), QImage::Format_RGB32);
    for (int y = 0; y < fx::kGridHeight; ++y) {
        for (int x = 0; x < fx::kGridWidth; ++x) {
            // ASSERT stops at the first wrong pixel, and the streamed coordinates name it.
            ASSERT_EQ(picture->pixel(x, y), fx::GridColour(x, y)) << x << ", " << y;
        }
    }
}

// A picture larger than the container gives exactly the part the container shows.
TEST(LoadContainerPictureTest, LargeGifGivesItsTopLeftPart) {
    const auto picture = Load(Fixture("wide.gif"));
    ASSERT_TRUE(picture);
    // The fixture is larger than this in both directions, so the size alone shows the clipping.
    ASSERT_EQ(picture->size(), QSize(708, 132));
    for (int y = 0; y < 132; ++y) {
        for (int x = 0; x < 708; ++x) {
            // Each pixel is the palette colour of the index the fixture generator put at that
            // place.
            ASSERT_EQ(picture->pixel(x, y), fx::WideGifPaletteColour(fx::WideGifIndex(x, y)))
                << x << ", " << y;
        }
    }
}

// The JPEG decoder decodes only the shown part; it must equal that part of the whole decode.
TEST(LoadContainerPictureTest, LargeJpegGivesItsTopLeftPart) {
    const auto picture = Load(Fixture("wide.jpg"));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->size(), QSize(708, 132));
    // The reference is Qt's decode of the whole file, converted to the same format so whole images
    // compare directly.
    const QImage whole =
        QImage(QString::fromStdString(Fixture("wide.jpg"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(whole.size(), QSize(fx::kWideJpegWidth, fx::kWideJpegHeight));
    // Exact equality: decoding only the top-left part must not change a single pixel of it.
    EXPECT_EQ(*picture, whole.copy(0, 0, 708, 132));
    // Samples the centre of each kJpegBlock-sized block and compares it with the colour the
    // fixture gave that block, allowing for the lossy encoding.
    for (int y = fx::kJpegBlock / 2; y < 132; y += fx::kJpegBlock) {
        for (int x = fx::kJpegBlock / 2; x < 708; x += fx::kJpegBlock) {
            EXPECT_LE(Distance(picture->pixel(x, y), fx::JpegBlockColour(x, y)), 4)
                << x << ", " << y;
        }
    }
}

// The photo fits inside the container, so it keeps its own size and nothing is cut.
TEST(LoadContainerPictureTest, SmallJpegLoadsWhole) {
    const auto picture = Load(Fixture("photo.jpg"));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->size(), QSize(fx::kPhotoWidth, fx::kPhotoHeight));
    for (int y = fx::kJpegBlock / 2; y < fx::kPhotoHeight; y += fx::kJpegBlock) {
        for (int x = fx::kJpegBlock / 2; x < fx::kPhotoWidth; x += fx::kJpegBlock) {
            EXPECT_LE(Distance(picture->pixel(x, y), fx::JpegBlockColour(x, y)), 4)
                << x << ", " << y;
        }
    }
}

// The first frame of an animation; its transparent pixels stay transparent so the container's
// back colour shows through them.
TEST(LoadContainerPictureTest, AnimatedGifShowsItsFirstFrame) {
    const auto picture = Load(Fixture("two-frames.gif"));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->size(), QSize(fx::kTwoFramesWidth, fx::kTwoFramesHeight));
    // The alpha channel is kept rather than flattened, so transparent pixels survive loading.
    EXPECT_EQ(picture->format(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < fx::kTwoFramesHeight; ++y) {
        for (int x = 0; x < fx::kTwoFramesWidth; ++x) {
            const QRgb want = fx::TwoFramesFirstColour(x, y);
            // For a fully transparent pixel only alpha is checked, because its premultiplied
            // colour channels carry no colour to compare.
            if (qAlpha(want) == 0) {
                ASSERT_EQ(qAlpha(picture->pixel(x, y)), 0) << x << ", " << y;
            } else {
                ASSERT_EQ(picture->pixel(x, y), want) << x << ", " << y;
            }
        }
    }
}

// The saves put BMP data under names ending in ".jpg": the content decides the format.
TEST(LoadContainerPictureTest, FormatComesFromTheContentNotTheName) {
    TempFolder folder;
    const Bytes grid = ReadBytes(Fixture("grid.bmp"));
    const auto expected = Load(Fixture("grid.bmp"));
    ASSERT_TRUE(expected);
    // Covers a misleading extension, no extension and an unrelated one.
    for (const char* name : {"grid.jpg", "grid.gif", "grid", "grid.txt"}) {
        WriteBytes(folder / name, grid);
        const auto picture = Load(folder / name);
        ASSERT_TRUE(picture) << name;
        // Each copy must load exactly as the original bitmap does.
        EXPECT_EQ(*picture, *expected) << name;
    }
}

TEST(LoadContainerPictureTest, SmallerShownAreaClipsToIt) {
    for (const char* name : {"grid.bmp", "wide.gif", "wide.jpg"}) {
        // A 10 x 5 area is smaller than every fixture, so each one is cut to exactly that size.
        const auto picture = Load(Fixture(name), QSize(10, 5));
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->size(), QSize(10, 5)) << name;
    }
}

TEST(LoadContainerPictureTest, WhatIsNoPictureGivesNothing) {
    TempFolder folder;
    WriteBytes(folder / "notes.txt", {'h', 'e', 'l', 'l', 'o', '\n'});
    WriteBytes(folder / "empty.bmp", {});
    WriteBytes(folder / "header-only.bmp", {'B', 'M'});
    fs::create_directory(folder / "folder.bmp");
    ASSERT_EQ(::mkfifo((folder / "pipe.gif").c_str(), 0600), 0); // opening it would block
    // Covers text, an empty file, a bare two-byte signature, a missing file, a directory, a FIFO,
    // an endless device and an empty path. None of them may give a picture.
    for (const std::string& path :
         {folder / "notes.txt", folder / "empty.bmp", folder / "header-only.bmp",
          folder / "missing.jpg", folder / "folder.bmp", folder / "pipe.gif",
          std::string("/dev/zero"), std::string()}) {
        EXPECT_FALSE(Load(path)) << '"' << path << '"';
    }
}

// A picture declaring more than the bound is refused from its header, before any decoding.
TEST(LoadContainerPictureTest, DecompressionBombsAreRefused) {
    // Each bomb fixture is paired with the side its header declares.
    const struct {
        const char* name;
        int side;
    } cases[] = {
        {"bomb.bmp", fx::kBombBitmapSide},
        {"bomb.gif", fx::kBombSide},
        {"bomb.jpg", fx::kBombSide},
    };
    for (const auto& c : cases) {
        // The files are under 4 KiB, so a refusal here cannot be due to the file's own size.
        EXPECT_LT(fs::file_size(Fixture(c.name)), 4096u) << c.name;
        QImageReader reader(QString::fromStdString(Fixture(c.name)));
        // QImageReader::size reads only the header, which confirms that the fixture really
        // declares the huge side.
        ASSERT_EQ(reader.size(), QSize(c.side, c.side)) << c.name;
        EXPECT_FALSE(Load(Fixture(c.name))) << c.name;
    }
    // Qt's own bitmap reader refuses anything larger.
    TempFolder folder;
    Bytes bigger = ReadBytes(Fixture("bomb.bmp"));
    // Offsets 18 and 22 are the width and height in the bitmap information header.
    PutLe32(bigger, 18, fx::kBombSide);
    PutLe32(bigger, 22, fx::kBombSide);
    WriteBytes(folder / "bomb.bmp", bigger);
    EXPECT_FALSE(Load(folder / "bomb.bmp"));
}

// A 24-bit bitmap of `width` x 1 pixels.
Bytes OneRowBitmap(int width) {
    // Rows are padded to a multiple of 4 bytes. For example, a width of 708 gives 2124 bytes,
    // already aligned, while 709 gives 2127, rounded to 2128.
    const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    // Every byte starts as 0x40, so the single row of pixels is a uniform grey once the header is
    // written over the first 54 bytes.
    Bytes bytes(54 + row, 0x40);
    // The header holds the signature, a size to be filled in, reserved zeros, a pixel data offset
    // of 54 and an information header size of 40.
    const unsigned char header[] = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0};
    std::copy(std::begin(header), std::end(header), bytes.begin());
    PutLe32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    PutLe32(bytes, 18, static_cast<std::uint32_t>(width));
    PutLe32(bytes, 22, 1);
    // Packs the two 16-bit fields, planes = 1 and bits per pixel = 24, into one 32-bit write at
    // offset 26.
    PutLe32(bytes, 26, 1 | 24 << 16); // planes, bits per pixel
    // Zeroes compression, image size, resolution and colour counts, which overwrites the 0x40 fill
    // in bytes 30 to 53.
    for (std::size_t at = 30; at < 54; ++at) {
        bytes[at] = 0;
    }
    return bytes;
}

// A width of exactly kMaxPictureSide loads, and one more column is refused.
TEST(LoadContainerPictureTest, SideBoundIsInclusive) {
    TempFolder folder;
    WriteBytes(folder / "widest.bmp", OneRowBitmap(kMaxPictureSide));
    WriteBytes(folder / "too-wide.bmp", OneRowBitmap(kMaxPictureSide + 1));
    const auto widest = Load(folder / "widest.bmp");
    ASSERT_TRUE(widest);
    EXPECT_EQ(widest->size(), QSize(708, 1));
    // Column 707 is the last one the container shows, and it carries the fill colour.
    EXPECT_EQ(widest->pixel(707, 0), qRgb(0x40, 0x40, 0x40));
    EXPECT_FALSE(Load(folder / "too-wide.bmp"));
}

// Damaged files: whatever the decoder makes of them, no crash and nothing beyond the container.
TEST(LoadContainerPictureTest, TruncatedAndCorruptFilesDoNotCrash) {
    QLoggingCategory::setFilterRules("qt.gui.imageio.*=false"); // the decoders' complaints
    TempFolder folder;
    int loaded = 0;
    int refused = 0;
    // Five fixtures, each damaged 8 ways by truncation and 40 ways by flipping bytes.
    for (const char* name : {"grid.bmp", "wide.gif", "two-frames.gif", "photo.jpg", "wide.jpg"}) {
        const Bytes original = ReadBytes(Fixture(name));
        std::vector<Bytes> damaged;
        // The cut lengths fall inside the signatures and headers and later in the data. std::min
        // keeps them valid for files shorter than 200 bytes.
        for (const std::size_t size :
             {std::size_t{1}, std::size_t{6}, std::size_t{13}, std::size_t{30}, std::size_t{54},
              std::size_t{200}, original.size() / 2, original.size() - 1}) {
            damaged.emplace_back(original.begin(), original.begin() + static_cast<long>(std::min(
                                                                          size, original.size())));
        }
        // A fixed seed and a linear congruential step make the damage identical on every run.
        std::uint32_t seed = 12345;
        for (int variant = 0; variant < 40; ++variant) {
            Bytes bytes = original;
            // Each variant flips 1 to 4 bytes, cycling with the variant number.
            for (int flip = 0; flip < 1 + variant % 4; ++flip) {
                seed = seed * 1103515245u + 12345u;
                // Most flips land in the first bytes, where the headers are.
                const std::size_t span =
                    variant % 2 == 0 ? std::min<std::size_t>(64, bytes.size()) : bytes.size();
                // The position comes from the middle bits of the seed. The XOR value has its low
                // bit forced on, so it is never zero and each flip changes its byte.
                bytes[(seed >> 8) % span] ^= static_cast<unsigned char>(seed >> 24 | 1);
            }
            damaged.push_back(std::move(bytes));
        }
        for (std::size_t i = 0; i < damaged.size(); ++i) {
            // Each damaged copy gets its own file name, which keeps the original fixture name so
            // the format is visible in failures.
            const std::string path = folder / ("damaged-" + std::to_string(i) + "-" + name);
            WriteBytes(path, damaged[i]);
            const auto picture = Load(path);
            if (picture) {
                ++loaded;
                EXPECT_FALSE(picture->isNull()) << path;
                // Whatever a damaged file decodes to, it must not exceed the container's 708 x
                // 132.
                EXPECT_LE(picture->width(), 708) << path;
                EXPECT_LE(picture->height(), 132) << path;
            } else {
                ++refused;
            }
        }
    }
    // At least one refusal shows that the damage actually reaches the checks.
    EXPECT_GT(refused, 0);
    std::cout << loaded << " damaged files loaded, " << refused << " refused\n";
}

// The switch converts the container's image in place; its RGB32 pixels are the engine's layout.
TEST(LoadContainerPictureTest, LoadedPictureConvertsToWebSafeColoursInPlace) {
    auto picture = Load(Fixture("wide.jpg"));
    ASSERT_TRUE(picture);
    const QImage before = *picture;
    // With no row padding, all pixels form one contiguous run of width × height 32-bit words.
    ASSERT_EQ(picture->bytesPerLine(), picture->width() * 4);
    // bits() gives writable access to the image's own buffer, so the conversion changes the
    // picture in place.
    ConvertToWebSafe(std::span(reinterpret_cast<std::uint32_t*>(picture->bits()),
                               static_cast<std::size_t>(picture->width() * picture->height())));
    for (int y = 0; y < picture->height(); ++y) {
        for (int x = 0; x < picture->width(); ++x) {
            const QRgb was = before.pixel(x, y);
            // Each channel is mapped independently by WebSafeLevel, and alpha is left opaque.
            ASSERT_EQ(picture->pixel(x, y), qRgb(WebSafeLevel(qRed(was)), WebSafeLevel(qGreen(was)),
                                                 WebSafeLevel(qBlue(was))));
        }
    }
}

// --- Saving -----------------------------------------------------------------------------------

QImage Pattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The channels mix x and y in different ways, so neighbouring pixels differ and a
            // shifted, swapped or flipped row would show.
            image.setPixel(x, y, qRgb(x & 255, (x >> 8) * 64 + y, (x * 3 + y * 7) & 255));
        }
    }
    return image;
}

QImage Flat(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Both saves write 24-bit bitmap data under a ".jpg" name, and the file decodes to the image.
TEST(SaveBitmapAtomicallyTest, WritesA24BitBitmapOfTheExactPixels) {
    TempFolder folder;
    const struct {
        const char* name;
        QImage image;
    } cases[] = {
        {"container", Pattern(708, 132)},            // the container's image
        {"colour", Flat(69, 78, qRgb(255, 128, 0))}, // the colour swatch, rows padded to 4
    };
    for (const auto& c : cases) {
        // The saved name is made to end in ".jpg" even though the data is a bitmap.
        const std::string path = WithPictureExtension(folder / c.name, "jpg");
        const auto result = SaveBitmapAtomically(c.image, path);
        ASSERT_TRUE(result.ok) << result.reason;

        const Bytes bytes = ReadBytes(path);
        const int w = c.image.width();
        const int h = c.image.height();
        // For example, 69 × 3 = 207 is padded to 208, and 708 × 3 = 2124 is already a multiple of
        // 4.
        const std::size_t row = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
        ASSERT_GE(bytes.size(), 54u);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        // The size field must equal the real length of the file.
        EXPECT_EQ(Le32(bytes, 2), bytes.size());
        EXPECT_EQ(Le32(bytes, 14), 40u); // information header
        EXPECT_EQ(Le32(bytes, 18), std::uint32_t(w));
        EXPECT_EQ(Le32(bytes, 22), std::uint32_t(h)); // bottom-up rows
        EXPECT_EQ(bytes[28] | bytes[29] << 8, 24);    // bits per pixel
        EXPECT_EQ(Le32(bytes, 30), 0u);               // uncompressed
        // The pixel data offset plus the padded rows must account for every byte of the file.
        EXPECT_EQ(bytes.size(), Le32(bytes, 10) + row * h);

        // Forces the BMP reader, since the ".jpg" name would otherwise mislead it.
        QImageReader reader(QString::fromStdString(path), "BMP");
        const QImage decoded = reader.read().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(decoded.size(), c.image.size()) << path;
        EXPECT_EQ(decoded, c.image) << path;
        // `&c - cases` is the case's index, so after each case the folder holds exactly one more
        // file and any leftover temporary would break the count.
        EXPECT_EQ(FolderEntries(folder.Path()).size(), &c - cases + 1u) << "no temporary file";
    }
}

// Whatever the image's format, the file holds its colours at 24 bits; transparency is dropped.
TEST(SaveBitmapAtomicallyTest, AnyImageFormatIsWrittenAt24Bits) {
    TempFolder folder;
    const QImage source = Pattern(31, 17);
    for (const auto format : {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
                              QImage::Format_RGB888, QImage::Format_Indexed8}) {
        // Threshold dithering fixes how the indexed image is quantised, and that converted image
        // is the reference compared below.
        const QImage image = source.convertToFormat(format, Qt::ThresholdDither);
        const std::string path = folder / ("format-" + std::to_string(int(format)) + ".bmp");
        ASSERT_TRUE(SaveBitmapAtomically(image, path).ok) << format;
        const Bytes bytes = ReadBytes(path);
        // Byte 28 is the low byte of the bits-per-pixel field.
        EXPECT_EQ(bytes[28], 24) << format;
        // Both sides go through RGB32, so only the visible colours are compared and alpha is
        // dropped from both.
        EXPECT_EQ(QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32),
                  image.convertToFormat(QImage::Format_RGB32))
            << format;
    }
}

TEST(SaveBitmapAtomicallyTest, ReplacesAnExistingFileWithoutAsking) {
    TempFolder folder;
    // The old file is larger than the new one, so a save that did not fully replace it would leave
    // a longer file.
    WriteBytes(folder / "photo.bmp", Bytes(100000, 'x'));
    ASSERT_TRUE(SaveBitmapAtomically(Flat(69, 78, qRgb(1, 2, 3)), folder / "photo.bmp").ok);
    const Bytes bytes = ReadBytes(folder / "photo.bmp");
    EXPECT_EQ(bytes.size(), 54u + 208 * 78) << "69 x 3 = 207 bytes per row, padded to 208";
    // Only the target remains, with no temporary beside it.
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"photo.bmp"});
}

// A save that cannot be made gives the reason and leaves an existing file byte for byte.
TEST(SaveBitmapAtomicallyTest, UnwritableTargetsKeepTheOldFile) {
    TempFolder folder;
    const Bytes original = ReadBytes(Fixture("grid.bmp"));
    const test::RefusedTargets targets =
        test::MakeRefusedTargets(folder.Path(), "photo.jpg", original);
    // A file inside the directory that stands in the way shows whether the failed save disturbed
    // its contents.
    WriteBytes(targets.folderInTheWay + "/kept.bmp", original);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {targets.inMissingFolder, "No such file or directory"},
        {targets.folderInTheWay, "Is a directory"},
        {targets.readOnly, "Permission denied"},
        {targets.underAFile, "Not a directory"},
    };
    // Snapshot of the folder, which every failed save must leave unchanged.
    const auto before = FolderEntries(folder.Path());
    for (const auto& c : cases) {
        const auto result = SaveBitmapAtomically(Pattern(708, 132), c.path);
        EXPECT_FALSE(result.ok) << c.path;
        // The reason is compared as exact text with the system's message for each failure.
        EXPECT_EQ(result.reason, c.reason) << c.path;
    }
    EXPECT_EQ(FolderEntries(folder.Path()), before);
    EXPECT_EQ(FolderEntries(targets.folderInTheWay), std::vector<std::string>{"kept.bmp"});
    // The read-only target keeps its original bytes.
    EXPECT_EQ(ReadBytes(targets.readOnly), original);
    EXPECT_EQ(ReadBytes(targets.folderInTheWay + "/kept.bmp"), original);
}

TEST(SaveBitmapAtomicallyTest, NullImageWritesNothing) {
    TempFolder folder;
    const auto result = SaveBitmapAtomically(QImage(), folder / "nothing.bmp");
    EXPECT_FALSE(result.ok);
    // A null image is refused with its own reason before anything is written.
    EXPECT_EQ(result.reason, "No picture");
    EXPECT_TRUE(FolderEntries(folder.Path()).empty());
    // Encoding a null image gives no bytes at all.
    EXPECT_TRUE(EncodeBitmap(QImage()).isEmpty());
}

} // namespace
} // namespace korvell
