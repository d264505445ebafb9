#include "colour/css_notations.h"
#include "colour/css_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace korvell {
namespace {

RgbTriple ColourOf(int v) {
    return {static_cast<std::int16_t>(v & 0xFF), static_cast<std::int16_t>((v >> 8) & 0xFF),
            static_cast<std::int16_t>(v >> 16)};
}

// How far a code read back lies from the colour's channels, in 8-bit steps (the largest of the
// three); 1 when the code cannot be read.
double Miss(CssNotation notation, const RgbTriple& colour, const CssDecimals& decimals) {
    const auto reading = ReadCssColour(CssCode(notation, colour, decimals));
    const auto* read = std::get_if<CssColourReading>(&reading);
    if (read == nullptr) {
        return 1;
    }
    const int channels[] = {colour.red, colour.green, colour.blue};
    double miss = 0;
    for (int i = 0; i < 3; ++i) {
        miss =
            std::max(miss, std::abs(read->srgb[static_cast<std::size_t>(i)] * 255 - channels[i]));
    }
    return miss;
}

// All 2^24 colours in every notation take minutes; a run with KORVELL_CSS_ROUND_TRIP_ALL=1
// spends them. Otherwise the sample: every 17th colour in the order of packed values (which
// takes every value of every channel), every grey and the corners of the cube.
bool InSample(int v) {
    static const bool all = [] {
        const char* setting = std::getenv("KORVELL_CSS_ROUND_TRIP_ALL");
        return setting != nullptr && std::string(setting) == "1";
    }();
    const auto corner = [](int channel) { return channel == 0 || channel == 255; };
    return all || v % 17 == 0 || v % 0x010101 == 0 ||
           (corner(v & 0xFF) && corner((v >> 8) & 0xFF) && corner(v >> 16));
}

// Every 8-bit sRGB colour, written in every CSS notation and read back, lands within 0.49 of a
// step of its own channels: a reader that rounds to 8 bits gets it back even with arithmetic
// of its own a hundredth of a step off.
TEST(CssRoundTripTest, EveryColourInEveryNotation) {
    for (CssNotation notation : kCssNotations) {
        const CssDecimals decimals = CssNotationDecimals(notation);
        const unsigned threads = std::max(2u, std::thread::hardware_concurrency());
        std::vector<double> worst(threads, 0.0);
        std::vector<int> worstColour(threads, 0);
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                for (int v = static_cast<int>(t); v < (1 << 24); v += static_cast<int>(threads)) {
                    if (!InSample(v)) {
                        continue;
                    }
                    const double miss = Miss(notation, ColourOf(v), decimals);
                    if (miss > worst[t]) {
                        worst[t] = miss;
                        worstColour[t] = v;
                    }
                }
            });
        }
        for (auto& worker : workers) {
            worker.join();
        }
        for (unsigned t = 0; t < threads; ++t) {
            const RgbTriple c = ColourOf(worstColour[t]);
            EXPECT_LT(worst[t], 0.49)
                << CssCode(notation, c) << " for " << c.red << "," << c.green << "," << c.blue;
        }
    }
}

// And no notation writes a digit more than that needs: with one digit fewer after the point in
// any of its numbers, some colour no longer comes back.
TEST(CssRoundTripTest, OneDigitFewerLosesColours) {
    for (CssNotation notation : kCssNotations) {
        const CssDecimals decimals = CssNotationDecimals(notation);
        for (std::size_t i = 0; i < 3; ++i) {
            if (decimals[i] == 0) {
                continue; // whole numbers already
            }
            CssDecimals fewer = decimals;
            --fewer[i];
            bool lost = false;
            for (int v = 0; v < (1 << 24) && !lost; ++v) {
                lost = Miss(notation, ColourOf(v), fewer) >= 0.5;
            }
            EXPECT_TRUE(lost) << CssNotationName(notation) << " number " << i;
        }
    }
}

} // namespace
} // namespace korvell
