/*
 * Allocates the uninitialised images that hold a whole desktop. On Linux the memory is an
 * anonymous mapping aligned to 2 MiB and advised for huge pages; elsewhere it is an ordinary
 * QImage. The image owns the mapping: Unmap, passed as its cleanup function with a heap Mapping,
 * releases it. ReadWholeDesktop fills one such image from a ScreenSource.
 */
#include "platform/large_image.h"

#include "platform/screen_source.h"

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace korvell {

#if defined(__linux__)

namespace {

// 2 MiB (2 << 20 bytes), the unit the mapping is rounded to and aligned on.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

struct Mapping {
    void* start;
    std::size_t length;
};

void Unmap(void* info) {
    const auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->start, mapping->length);
    delete mapping;
}

} // namespace

QImage NewLargeImage(QSize size, QImage::Format format) {
    if (size.isEmpty()) {
        return {};
    }
    // Qt's own row length for the format (32-bit aligned), so that the image is laid out as
    // any other.
    const auto bits = static_cast<std::size_t>(QImage::toPixelFormat(format).bitsPerPixel());
    // Width 1920 at 32 bits gives (61440 + 31) / 32 * 4 = 7680 bytes; width 3 at 24 bits gives (72
    // + 31) / 32 * 4 = 12, padded from 9.
    const std::size_t rowBytes = (static_cast<std::size_t>(size.width()) * bits + 31) / 32 * 4;
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(size.height());
    // bits == 0 is tested first, so the division never runs on a zero rowBytes; the division test
    // refuses a product that wrapped around.
    if (bits == 0 || bytes / rowBytes != static_cast<std::size_t>(size.height())) {
        return {};
    }
    // Rounded up to whole 2 MiB units plus one spare, so an aligned start still has all the bytes
    // after it. For example, 1920x1080x4 = 8294400 bytes rounds to 4 units, and 5 are mapped.
    const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage + kHugePage;
    void* start =
        ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) {
        // When the mapping fails, Qt's ordinary allocation is tried instead.
        return QImage(size, format);
    }
    // Huge pages are given only to whole aligned ones.
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    // Rounds the start up to the next 2 MiB boundary, skipping less than the spare unit.
    auto* aligned = reinterpret_cast<uchar*>((address + kHugePage - 1) & ~(kHugePage - 1));
    ::madvise(aligned, length - kHugePage, MADV_HUGEPAGE); // a hint: refused is fine
    auto* mapping = new Mapping{start, length};
    QImage image(aligned, size.width(), size.height(), static_cast<qsizetype>(rowBytes), format,
                 Unmap, mapping);
    if (image.isNull()) {
        // The mapping is released here, and an ordinary image is tried.
        Unmap(mapping);
        return QImage(size, format);
    }
    return image;
}

#else

QImage NewLargeImage(QSize size, QImage::Format format) {
    return size.isEmpty() ? QImage() : QImage(size, format);
}

#endif

QImage ReadWholeDesktop(ScreenSource& screen) {
    const QRect desktop = screen.DesktopRect();
    // A source that cannot read, or an empty desktop, gives a null image without allocating.
    if (!screen.CanReadScreen() || desktop.isEmpty()) {
        return {};
    }
    QImage picture = NewLargeImage(desktop.size(), QImage::Format_RGB32);
    // A failed copy returns null instead of the uninitialised pixels.
    if (picture.isNull() || !screen.StretchCopy(desktop, picture)) {
        return {};
    }
    return picture;
}

} // namespace korvell
