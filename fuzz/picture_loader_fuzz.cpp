// The container's picture loader with its real bounds: any file handed to it gives nothing or a
// picture no larger than the container's drawing area in one of its two formats. The input is
// the file's bytes; the format is told by the content, as when a user loads a picture.

#include "fuzz_support.h"

#include "platform/picture_files.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdint>

using namespace korvell;
using fuzz::Check;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The image plugins (JPEG, GIF) are found as in the program; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = fuzz::ScratchFolder() + "/picture";
    fuzz::WriteWholeFile(path, data, size);
    const auto picture = LoadContainerPicture(QString::fromStdString(path));
    if (picture) {
        Check(!picture->isNull(), "a loaded picture has pixels");
        Check(picture->width() <= kContainerPictureSize.width() &&
                  picture->height() <= kContainerPictureSize.height(),
              "no more than the container shows");
        Check(picture->format() == QImage::Format_RGB32 ||
                  picture->format() == QImage::Format_ARGB32_Premultiplied,
              "one of the container's two formats");
    }
    return 0;
}
