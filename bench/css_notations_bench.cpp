// CSS notation timings. Targets: writing one colour in each CSS notation and reading one CSS
// colour text back, each at most 1 us; the copy of a text of the same length is the baseline.
//
// Run: bench_css_notations --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "colour/css_notations.h"
#include "colour/css_reader.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

using namespace korvell;

RgbTriple ColourOf(std::uint32_t v) {
    return {static_cast<std::int16_t>(v & 0xFF), static_cast<std::int16_t>((v >> 8) & 0xFF),
            static_cast<std::int16_t>((v >> 16) & 0xFF)};
}

// One colour in the notation; the colour moves on each iteration.
void BM_WriteCssCode(benchmark::State& state) {
    const auto notation = static_cast<CssNotation>(state.range(0));
    std::uint32_t colour = 33023;
    for (auto _ : state) {
        auto code = CssCode(notation, ColourOf(colour));
        benchmark::DoNotOptimize(code);
        colour = (colour + 0x010307) & 0xFFFFFF;
    }
    state.SetLabel(std::string(CssNotationName(notation)));
}
BENCHMARK(BM_WriteCssCode)->DenseRange(0, CssNotationCount - 1);

// Texts of every kind, read in turn: a name, hex, the legacy and modern syntaxes, the Lab
// notations, and one outside sRGB that is gamut-mapped.
const std::array<std::string, 10> kTexts{
    "rebeccapurple",
    "#c86432",
    "rgb(200, 100, 50)",
    "hsl(20 60% 49%)",
    "hwb(20 19.6% 21.6%)",
    "lab(54.22 38.2 46.25)",
    "lch(54.22 59.98 50.45)",
    "oklab(61.38% 0.10045 0.10074)",
    "oklch(61.38% 0.14226 45.08)",
    "oklch(70% 0.4 30)",
};

void BM_ReadCssColour(benchmark::State& state) {
    const std::string& text = kTexts[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        auto reading = ReadCssColour(text);
        benchmark::DoNotOptimize(reading);
    }
    state.SetLabel(text);
}
BENCHMARK(BM_ReadCssColour)->DenseRange(0, static_cast<int>(kTexts.size()) - 1);

// Baseline: a copy of a code-sized text.
void BM_CopyText(benchmark::State& state) {
    const std::string text = "oklch(61.38% 0.14226 45.08)";
    for (auto _ : state) {
        std::string copy = text;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyText);

} // namespace

BENCHMARK_MAIN();
