// Opening a shade window (create, draw its chart, show) against showing a plain empty window of
// the same size, and the resident memory that opening all eleven shade windows adds
// (offscreen).

#include "platform/fonts.h"
#include "platform/system_colours.h"
#include "ui/colorpedia/colorpedia_windows.h"
#include "ui/colorpedia/shade_chart.h"
#include "ui/colorpedia/shade_chart_data.h"
#include "ui/colorpedia/shade_window.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

class FixedSystemColours : public korvell::SystemColours {
public:
    korvell::PackedColor Lookup(std::uint32_t index) const override {
        return index == korvell::SysColour::ButtonFace ? 0x00C8D0D4 : 0x00B4B4B4;
    }
};

FixedSystemColours g_colours;

// Shows a window and lets it be painted, as the first show on a desktop does.
void ShowAndPaint(QWidget* window) {
    window->show();
    QCoreApplication::processEvents();
}

void Destroy(QWidget* window) {
    delete window;
    QCoreApplication::processEvents();
}

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// The first opening of each family in the program, which also draws the family's texts once
// (later openings copy them). Registered first so that no other benchmark has drawn them.
void BM_FirstOpeningOfEachFamily(benchmark::State& state) {
    auto family = korvell::ShadeFamilies().begin();
    for (auto _ : state) {
        auto* shade = new korvell::ShadeWindow(*family++, g_colours);
        ShowAndPaint(shade);
        state.PauseTiming();
        Destroy(shade);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstOpeningOfEachFamily)
    ->Iterations(static_cast<benchmark::IterationCount>(korvell::ShadeFamilies().size()))
    ->Unit(benchmark::kMicrosecond);

// Resident memory added by opening all eleven shade windows at once, after one plain window has
// brought up the platform (run it alone, --benchmark_filter=AllElevenShades, for a clean figure).
void BM_ResidentMemoryAllElevenShades(benchmark::State& state) {
    Destroy([] {
        auto* warmUp = new QWidget;
        warmUp->setFixedSize(korvell::kShadeClientWidth, 450);
        ShowAndPaint(warmUp);
        return warmUp;
    }());
    double addedMb = 0;
    for (auto _ : state) {
        const long before = ResidentBytes();
        auto windows = std::make_unique<korvell::ColorpediaWindows>(g_colours);
        for (const korvell::ShadeFamily& family : korvell::ShadeFamilies()) {
            windows->ShowShade(family.window);
        }
        QCoreApplication::processEvents();
        addedMb = static_cast<double>(ResidentBytes() - before) / (1024.0 * 1024.0);
        windows.reset();
        QCoreApplication::processEvents();
    }
    state.counters["rss_added_MB"] = addedMb;
}
BENCHMARK(BM_ResidentMemoryAllElevenShades)->Iterations(1)->Unit(benchmark::kMillisecond);

// Baseline for the memory: eleven plain empty windows of the shade windows' sizes (what the
// window system keeps for any window of that size).
void BM_ResidentMemoryElevenPlainWindows(benchmark::State& state) {
    double addedMb = 0;
    for (auto _ : state) {
        const long before = ResidentBytes();
        std::vector<std::unique_ptr<QWidget>> windows;
        for (const korvell::ShadeFamily& family : korvell::ShadeFamilies()) {
            windows.push_back(std::make_unique<QWidget>());
            windows.back()->setFixedSize(korvell::kShadeClientWidth, family.clientHeight);
            ShowAndPaint(windows.back().get());
        }
        QCoreApplication::processEvents();
        addedMb = static_cast<double>(ResidentBytes() - before) / (1024.0 * 1024.0);
        windows.clear();
        QCoreApplication::processEvents();
    }
    state.counters["rss_added_MB"] = addedMb;
}
BENCHMARK(BM_ResidentMemoryElevenPlainWindows)->Iterations(1)->Unit(benchmark::kMillisecond);

// Baseline: a plain empty window of the red shade window's size, created, shown and painted.
void BM_ShowPlainWindow(benchmark::State& state) {
    const korvell::ShadeFamily& family = *korvell::FindShadeFamily("red");
    for (auto _ : state) {
        auto* window = new QWidget;
        window->setFixedSize(korvell::kShadeClientWidth, family.clientHeight);
        ShowAndPaint(window);
        state.PauseTiming();
        Destroy(window);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowPlainWindow)->Unit(benchmark::kMicrosecond);

// A shade window created (its chart drawn), shown and painted: the red one, and the largest chart
// (green, 38 swatches on 541 x 550).
void BM_OpenShadeWindow(benchmark::State& state, const char* window) {
    const korvell::ShadeFamily& family = *korvell::FindShadeFamily(window);
    for (auto _ : state) {
        auto* shade = new korvell::ShadeWindow(family, g_colours);
        ShowAndPaint(shade);
        state.PauseTiming();
        Destroy(shade);
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_OpenShadeWindow, red, "red")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenShadeWindow, largest_green, "green")->Unit(benchmark::kMicrosecond);

// Drawing one chart alone, once its texts are drawn.
void BM_DrawChart(benchmark::State& state) {
    const korvell::ShadeFamily& family = *korvell::FindShadeFamily("green");
    for (auto _ : state) {
        benchmark::DoNotOptimize(korvell::DrawShadeChart(family));
    }
}
BENCHMARK(BM_DrawChart)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    korvell::InstallFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
