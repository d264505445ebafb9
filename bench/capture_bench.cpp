// One capture tick as the main window runs it ten times a second (read the pointer, work out
// the source rectangle, clear the container's image, grab and stretch into it), against a
// plain memcpy of the container's 708 x 132 x 4 bytes. Needs an X server (DISPLAY).

#include "platform/x11/x11_screen_source.h"
#include "ui/main_window/capture_geometry.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using namespace korvell;

constexpr std::size_t kImageBytes = std::size_t{kCaptureAreaWidth} * kCaptureAreaHeight * 4;

ScreenSource& Screen() {
    static const std::unique_ptr<ScreenSource> source = CreateX11ScreenSource();
    return *source;
}

// Resident memory in KiB.
long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool Tick(QImage& image, std::int16_t zoom) {
    ScreenSource& screen = Screen();
    const QPoint pointer = screen.PointerPosition();
    image.fill(0xFFD4D0C8u); // the container's clear: back colour, no picture
    const auto rect = CaptureSourceRect(zoom, pointer.x(), pointer.y());
    if (!rect)
        return false;
    return screen.StretchCopy(QRect(rect->x, rect->y, rect->width, rect->height), image);
}

void BM_CaptureTick(benchmark::State& state) {
    if (!Screen().CanReadScreen()) {
        state.SkipWithError("the screen cannot be read (no X server on DISPLAY?)");
        return;
    }
    const auto zoom = static_cast<std::int16_t>(state.range(0));
    QImage image(kCaptureAreaWidth, kCaptureAreaHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        if (!Tick(image, zoom)) {
            state.SkipWithError("capture refused");
            return;
        }
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CaptureTick)->Arg(20)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_MemcpyContainerImage(benchmark::State& state) {
    std::vector<unsigned char> from(kImageBytes, 0x5A);
    std::vector<unsigned char> to(kImageBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kImageBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kImageBytes));
}
BENCHMARK(BM_MemcpyContainerImage)->Unit(benchmark::kMicrosecond);

// Resident memory after 100 ticks and after 10,000 (at the largest area, zoom 300).
void BM_CaptureResidentMemory(benchmark::State& state) {
    if (!Screen().CanReadScreen()) {
        state.SkipWithError("the screen cannot be read (no X server on DISPLAY?)");
        return;
    }
    QImage image(kCaptureAreaWidth, kCaptureAreaHeight, QImage::Format_RGB32);
    long after100 = 0;
    long after10000 = 0;
    for (auto _ : state) {
        for (int i = 1; i <= 10000; ++i) {
            Tick(image, 300);
            if (i == 100)
                after100 = ResidentKiB();
        }
        after10000 = ResidentKiB();
    }
    state.counters["rss_after_100_KiB"] = static_cast<double>(after100);
    state.counters["rss_after_10000_KiB"] = static_cast<double>(after10000);
    state.counters["growth_KiB"] = static_cast<double>(after10000 - after100);
}
BENCHMARK(BM_CaptureResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
