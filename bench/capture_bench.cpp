// One capture tick as the main window runs it ten times a second (read the pointer, work out
// the source rectangle, clear the container's image, grab and stretch into it), against a
// plain memcpy of the container's 708 x 132 x 4 bytes. Needs an X server (DISPLAY).
//
// The same tick from a frozen screenshot (the capture through the desktop portal) against the
// X11 tick; the portal's screenshot round trip, and the time from the press on the capture
// button to the frozen desktop shown, with a fake portal on a private bus.

#include "../tests/support/fake_portal.h"
#include "../tests/support/find_control.h"
#include "app/real_services.h"
#include "platform/portal/portal_screen_source.h"
#include "platform/x11/x11_screen_source.h"
#include "ui/app_state.h"
#include "ui/capture/capture_geometry.h"
#include "ui/capture/capture_overlay.h"
#include "ui/main_window/form1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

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

bool Tick(QImage& image, std::int16_t zoom, ScreenSource& screen = Screen()) {
    const QPoint pointer = screen.PointerPosition();
    image.fill(0xFFD4D0C8u); // the container's clear: back colour, no picture
    const auto rect = CaptureSourceRect(zoom, pointer.x(), pointer.y());
    if (!rect) {
        return false;
    }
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
            if (i == 100) {
                after100 = ResidentKiB();
            }
        }
        after10000 = ResidentKiB();
    }
    state.counters["rss_after_100_KiB"] = static_cast<double>(after100);
    state.counters["rss_after_10000_KiB"] = static_cast<double>(after10000);
    state.counters["growth_KiB"] = static_cast<double>(after10000 - after100);
}
BENCHMARK(BM_CaptureResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// A desktop-sized picture whose pixels differ, as the portal's screenshot.
QImage Screenshot() {
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
        }
    }
    return image;
}

void BM_FrozenTick(benchmark::State& state) {
    const auto portal = CreatePortalScreenSource(QStringLiteral("unix:path=/nonexistent"));
    portal->Freeze(Screenshot());
    portal->SetPointer({960, 540});
    const auto zoom = static_cast<std::int16_t>(state.range(0));
    QImage image(kCaptureAreaWidth, kCaptureAreaHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        if (!Tick(image, zoom, *portal)) {
            state.SkipWithError("copy refused");
            return;
        }
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrozenTick)->Arg(20)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

// A fake portal answering with a PNG of the screenshot above.
struct PortalFixture {
    PortalFixture() {
        portal.picturePath = folder.filePath(QStringLiteral("shot.png"));
        Screenshot().save(portal.picturePath);
    }
    QTemporaryDir folder;
    korvell::test::FakePortal portal;
};

bool WaitUntil(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 10000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The request, the portal's answer and the PNG read back.
void BM_PortalScreenshot(benchmark::State& state) {
    PortalFixture fixture;
    if (!fixture.portal.Running()) {
        state.SkipWithError("no private D-Bus bus (dbus-daemon)");
        return;
    }
    const auto source = CreatePortalScreenSource(fixture.portal.Address());
    QObject context;
    for (auto _ : state) {
        bool done = false;
        source->TakeScreenshot(&context, [&](PortalScreenSource::Outcome, const QImage& shot) {
            done = !shot.isNull();
        });
        if (!WaitUntil([&] { return done; })) {
            state.SkipWithError("no screenshot");
            return;
        }
    }
}
BENCHMARK(BM_PortalScreenshot)->Unit(benchmark::kMillisecond);

// From the left press on the capture button to the frozen desktop shown (the window's 500 ms
// fade included, as the user sees it), on a real Form1.
void BM_PressToFrozenDesktop(benchmark::State& state) {
    PortalFixture fixture;
    if (!fixture.portal.Running()) {
        state.SkipWithError("no private D-Bus bus (dbus-daemon)");
        return;
    }
    RealServices services(CreatePortalScreenSource(fixture.portal.Address()));
    AppState appState;
    Form1 form(appState, services.ForForm1());
    form.OpenOnBlack();
    form.show();
    const auto overlayShown = [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* o = qobject_cast<CaptureOverlay*>(window); o != nullptr && o->isVisible()) {
                return o;
            }
        }
        return static_cast<CaptureOverlay*>(nullptr);
    };
    QWidget* button = test::Control(form, QStringLiteral("cmdScreen"));
    for (auto _ : state) {
        const QPointF at(20, 10);
        QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        if (!WaitUntil([&] { return overlayShown() != nullptr; })) {
            state.SkipWithError("the frozen desktop was not shown");
            return;
        }
        state.PauseTiming();
        CaptureOverlay* overlay = overlayShown();
        QMouseEvent release(QEvent::MouseButtonRelease, at, overlay->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(overlay, &release);
        WaitUntil([&] { return form.isVisible() && overlayShown() == nullptr; });
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PressToFrozenDesktop)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

// The portal benchmarks need a QApplication (windows, D-Bus answers through its event loop).
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
