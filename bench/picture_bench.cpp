// The picture container's file and pixel work:
// - the web-safe conversion of the container's 708 x 132 image, against a memcpy of the same
//   bytes (target: at most 10 times the memcpy) and against the pixel-by-pixel walk through the
//   pick register that the conversion replaces;
// - loading a 4000 x 3000 JPEG into the container, against a full decode of the same file
//   (target: at most half its time), with the peak resident memory of one load of each.
// The JPEG is written into a temporary folder when the program starts.

#include "colour/colour.h"
#include "colour/web_safe_image.h"
#include "platform/picture_files.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace korvell;

constexpr int kWidth = 708;
constexpr int kHeight = 132;
constexpr std::size_t kPixels = std::size_t{kWidth} * kHeight;

std::string g_photoPath;

std::vector<std::uint32_t> ContainerPixels() {
    std::vector<std::uint32_t> pixels(kPixels);
    std::uint32_t seed = 1;
    for (auto& pixel : pixels) {
        seed = seed * 1664525u + 1013904223u;
        pixel = 0xff000000u | (seed >> 8);
    }
    return pixels;
}

void BM_WebSafe_Container(benchmark::State& state) {
    const std::vector<std::uint32_t> source = ContainerPixels();
    std::vector<std::uint32_t> pixels = source;
    for (auto _ : state) {
        ConvertToWebSafe(pixels);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels * 4));
}
BENCHMARK(BM_WebSafe_Container);

void BM_Memcpy_Container(benchmark::State& state) {
    const std::vector<std::uint32_t> source = ContainerPixels();
    std::vector<std::uint32_t> pixels(kPixels);
    for (auto _ : state) {
        std::memcpy(pixels.data(), source.data(), kPixels * 4);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels * 4));
}
BENCHMARK(BM_Memcpy_Container);

// The walk the conversion replaces: column by column, each pixel through the pick register.
void BM_WebSafe_PickRegisterWalk(benchmark::State& state) {
    const std::vector<std::uint32_t> source = ContainerPixels();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::memcpy(image.bits(), source.data(), kPixels * 4);
    PickRegister reg;
    const SystemColourLookup none = [](std::uint32_t) { return PackedColor{0}; };
    for (auto _ : state) {
        for (int x = 0; x < kWidth; ++x) {
            for (int y = 0; y < kHeight; ++y) {
                const QRgb pixel = image.pixel(x, y);
                reg.PickedColor = ComposeColor(qRed(pixel), qGreen(pixel), qBlue(pixel));
                reg.SplitColor(none);
                image.setPixel(x, y,
                               qRgb(WebSafeLevel(reg.PickedRed), WebSafeLevel(reg.PickedGreen),
                                    WebSafeLevel(reg.PickedBlue)));
            }
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_WebSafe_PickRegisterWalk);

// Resident memory in KiB from /proc/self/status: "VmRSS" now, "VmHWM" the peak.
long StatusKiB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == key + ":") {
            long value = 0;
            status >> value;
            return value;
        }
    }
    return -1;
}

// Runs `load` once with the peak resident memory reset first, and reports the peak (the whole
// process, Qt included) and how far it rose above the resident memory at the start, in KiB.
template <typename Load> void ReportPeakMemory(benchmark::State& state, Load load) {
    std::ofstream("/proc/self/clear_refs") << "5"; // resets VmHWM to the current VmRSS
    const long before = StatusKiB("VmRSS");
    load();
    const long peak = StatusKiB("VmHWM");
    state.counters["peak_rss_KiB"] = double(peak);
    state.counters["peak_rise_KiB"] = double(peak - before);
}

void BM_Load_Container_Jpeg4000x3000(benchmark::State& state) {
    const QString path = QString::fromStdString(g_photoPath);
    for (auto _ : state) {
        const std::optional<QImage> picture = LoadContainerPicture(path);
        if (!picture || picture->size() != QSize(kWidth, kHeight)) {
            state.SkipWithError("the photo did not load");
            return;
        }
        benchmark::DoNotOptimize(picture->constBits());
    }
    ReportPeakMemory(state, [&] { benchmark::DoNotOptimize(LoadContainerPicture(path)); });
}
BENCHMARK(BM_Load_Container_Jpeg4000x3000)->Unit(benchmark::kMillisecond);

void BM_Load_FullDecode_Jpeg4000x3000(benchmark::State& state) {
    const QString path = QString::fromStdString(g_photoPath);
    for (auto _ : state) {
        QImageReader reader(path);
        const QImage image = reader.read();
        if (image.size() != QSize(4000, 3000)) {
            state.SkipWithError("the photo did not decode");
            return;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    ReportPeakMemory(state, [&] {
        QImageReader reader(path);
        benchmark::DoNotOptimize(reader.read());
    });
}
BENCHMARK(BM_Load_FullDecode_Jpeg4000x3000)->Unit(benchmark::kMillisecond);

// A 4000 x 3000 photo-like JPEG: smooth gradients with grain, quality 90.
bool WritePhoto(const std::string& path) {
    QImage image(4000, 3000, QImage::Format_RGB32);
    std::uint32_t seed = 7;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 28) - 8;
            line[x] = qRgb(std::clamp(x * 255 / 4000 + grain, 0, 255),
                           std::clamp(y * 255 / 3000 + grain, 0, 255),
                           std::clamp((x + y) * 255 / 7000 - grain, 0, 255));
        }
    }
    QImageWriter writer(QString::fromStdString(path), "JPEG");
    writer.setQuality(90);
    return writer.write(image);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    std::string folder = (std::filesystem::temp_directory_path() / "korvell-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        return 1;
    }
    g_photoPath = folder + "/photo.jpg";
    if (!WritePhoto(g_photoPath)) {
        std::filesystem::remove_all(folder);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
