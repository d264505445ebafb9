#include "run_cli.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace korvell {
namespace {

using test::CliRun;
using test::RunCli;

// The marks in the order printed: AA normal, AA large, AAA normal, AAA large.
std::string Report(const char* ratio, const char* marks) {
    const char* lines[] = {"AA normal text:  %s (needs 4.5:1)\n",
                           "AA large text:   %s (needs 3:1)\n", "AAA normal text: %s (needs 7:1)\n",
                           "AAA large text:  %s (needs 4.5:1)\n"};
    std::string text = std::string("Contrast ratio: ") + ratio + ":1\n";
    for (int i = 0; i < 4; ++i) {
        const std::string mark = marks[i] == 'P' ? "pass" : "fail";
        std::string line = lines[i];
        line.replace(line.find("%s"), 2, mark);
        text += line;
    }
    return text;
}

// Expected ratios from the WCAG 2 formula worked out separately (unrounded value in the
// comment); 4.48, 4.54, 7.00, 4.00 and 8.59 against white are the commonly published figures.
TEST(ContrastTest, RatiosAndMarksOfKnownPairs) {
    const struct {
        const char* first;
        const char* second;
        const char* ratio;
        const char* marks; // P pass, F fail: AA normal, AA large, AAA normal, AAA large
    } cases[] = {
        {"0,0,0", "#FFFFFF", "21.00", "PPPP"},   {"255,255,255", "0", "21.00", "PPPP"},
        {"#000000", "0,0,0", "1.00", "FFFF"},    {"#FFFFFF", "16777215", "1.00", "FFFF"},
        {"#777777", "#FFFFFF", "4.48", "FPFF"},  // 4.478089: just misses AA
        {"#767676", "#FFFFFF", "4.54", "PPFP"},  // 4.542225: the darkest grey passing AA
        {"#595959", "#FFFFFF", "7.00", "PPPP"},  // 7.004729
        {"#5A5A5A", "#FFFFFF", "6.90", "PPFP"},  // 6.896926
        {"#FF0000", "#FFFFFF", "4.00", "FPFF"},  // 3.998477
        {"#0000FF", "#FFFFFF", "8.59", "PPPP"},  // 8.592471
        {"#00FF00", "#000000", "15.30", "PPPP"}, // 15.304000
        {"#949494", "#FFFFFF", "3.03", "FPFF"},  // 3.033470
        {"#959595", "#FFFFFF", "3.00", "FFFF"},  // 2.995346: shows 3.00, yet below 3
        {"255,128,0", "0,0,0", "8.34", "PPPP"},  // 8.339669
        {"#0A0A0A", "#000000", "1.06", "FFFF"},  // 1.060705: 10/255 is on the linear branch
        {"#FFFF00", "#0000FF", "8.00", "PPPP"},  // 8.001637
        {"#336699", "#FFCC00", "3.97", "FPFF"},  // 3.966864
        {"10053171", "52479", "3.97", "FPFF"},   // the same pair as packed values
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " on " + c.second);
        for (const auto& arguments : {std::vector<std::string>{"--contrast", c.first, c.second},
                                      {c.second, c.first, "--contrast"}}) {
            const CliRun run = RunCli(arguments);
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, Report(c.ratio, c.marks));
            EXPECT_EQ(run.err, "");
        }
    }
}

TEST(ContrastTest, BadColourIsNamed) {
    const CliRun run = RunCli({"--contrast", "#FFFFFF", "#GG0000"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, testing::HasSubstr("'#GG0000' is not a color"));
}

} // namespace
} // namespace korvell
