// Start-up of the desktop program against a bare Qt window program, on the X server named by
// DISPLAY (for example a private Xvfb):
//   - time from exec to the first window mapped (the splash; the bare program's one window);
//   - resident memory once the main window is shown (the bare program: once its window is).
// Each repetition is one fresh start; run with --benchmark_repetitions=10 for medians of 10, and
// with --benchmark_enable_random_interleaving=true so that both programs meet the same moments of
// a busy machine (start-up times here drift by more than the difference being measured).
//
// The windows are seen from outside, as a desktop sees them: the benchmark watches the root
// window for map notifications, so the programs run unmodified.

#include "process_watch.h"

#include <benchmark/benchmark.h>

namespace {

using namespace korvell::bench;

void BM_BareQtWindow(benchmark::State& state) {
    MeasureBareWindowStart(state, KORVELL_BARE_WINDOW);
}

// The splash (502 wide) is the first window; the main window (744 wide) follows its five seconds.
void BM_KorvellColorPicker(benchmark::State& state) {
    MeasureStart(state, KORVELL_PROGRAM, 502, 744);
}

BENCHMARK(BM_BareQtWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KorvellColorPicker)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
