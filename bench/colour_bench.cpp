// Colour engine timings. Targets: the thirteen code values of one colour well under 2 us (the
// view refresh builds one of them per bar change, the command-line tool all of them), and the
// HSL conversion of every colour of the cube under 0.4 s.
//
// Run: bench_colour --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "colour/colour.h"
#include "colour/notations.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace korvell;

constexpr int kCubeSize = 1 << 24;

// Sources as the view refresh leaves them, then every notation built from them; the colour moves
// on each iteration so that nothing is served from one cached answer.
void BM_AllNotationsOfOneColour(benchmark::State& state) {
    std::uint32_t colour = 33023;
    for (auto _ : state) {
        const NotationSources sources =
            SourcesForColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
        for (int i = 0; i < NotationCount; ++i) {
            auto code = BuildNotation(i, sources);
            benchmark::DoNotOptimize(code);
        }
        colour = (colour + 0x010307) & 0xFFFFFF;
    }
}
BENCHMARK(BM_AllNotationsOfOneColour);

// Baseline for the above: the sources alone.
void BM_SourcesForColour(benchmark::State& state) {
    std::uint32_t colour = 33023;
    for (auto _ : state) {
        auto sources = SourcesForColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
        benchmark::DoNotOptimize(sources);
        colour = (colour + 0x010307) & 0xFFFFFF;
    }
}
BENCHMARK(BM_SourcesForColour);

void BM_RGBtoHSLAllColours(benchmark::State& state) {
    for (auto _ : state) {
        for (int v = 0; v < kCubeSize; ++v) {
            HslTriple hsl = RGBtoHSL(v & 0xFF, (v >> 8) & 0xFF, v >> 16);
            benchmark::DoNotOptimize(hsl);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCubeSize);
}
BENCHMARK(BM_RGBtoHSLAllColours)->Unit(benchmark::kMillisecond);

// Baseline for the above: the same walk over the cube with the cheapest conversion.
void BM_RGBtoCMYKAllColours(benchmark::State& state) {
    for (auto _ : state) {
        for (int v = 0; v < kCubeSize; ++v) {
            CmykQuad cmyk = RGBtoCMYK(v & 0xFF, (v >> 8) & 0xFF, v >> 16);
            benchmark::DoNotOptimize(cmyk);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCubeSize);
}
BENCHMARK(BM_RGBtoCMYKAllColours)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
