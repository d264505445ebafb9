/*
 * Runs the korvell-code program as a separate process through RunCli and checks its exit status,
 * standard output and standard error. It covers converting one colour to one or all notations,
 * help and version text, usage errors, reading CSS colour texts against a fixture, and printing
 * .pal palette files as a grid. AllLines builds the expected --all text, and ExpectSuccess holds
 * the checks every successful run shares. Palette tests first write binary files with PalletBytes
 * into a TempFolder and then point the program at them. Status 2 with one stderr line marks a
 * usage error, and status 1 marks a file that cannot be loaded or output that cannot be written.
 */
#include "css_fixture.h"
#include "notation_captions.h"
#include "pallet_bytes.h"
#include "run_cli.h"

#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace korvell {
namespace {

using test::CliRun;
using test::PalletBytes;
using test::RunCli;
using testing::HasSubstr;
using testing::StartsWith;

// Error messages name the offending argument in single quotes, for example '300,0,0', so expected
// messages are built with this.
std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// The thirteen lines, then a line for each CSS notation.
std::string AllLines(const std::vector<std::string>& values, const std::vector<std::string>& css) {
    // Each numbered line is index, tab, caption, tab, value, so values[i] must be the value for
    // the notation whose caption sits at index i.
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += std::to_string(i) + "\t" + test::kNotationCaptions.at(i) + "\t" + values[i] + "\n";
    }
    // The names and captions are picked by position in css, so css holds at most eight entries, in
    // this order; css[6] prints as "oklab\tCSS oklab()\t" followed by the value.
    const char* const names[] = {"hex", "rgb", "hsl", "hwb", "lab", "lch", "oklab", "oklch"};
    const char* const captions[] = {"CSS hex",   "CSS rgb()", "CSS hsl()",   "CSS hwb()",
                                    "CSS lab()", "CSS lch()", "CSS oklab()", "CSS oklch()"};
    for (std::size_t i = 0; i < css.size(); ++i) {
        text += std::string(names[i]) + "\t" + captions[i] + "\t" + css[i] + "\n";
    }
    return text;
}

// The status is checked with stderr streamed into the failure text so the program's reason shows,
// and stderr must be empty, so even a note fails a run expected to succeed.
void ExpectSuccess(const CliRun& run, const std::string& out) {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, out);
    EXPECT_EQ(run.err, "");
}

// Orange checks ordinary conversions, while black and white check the edges, such as hue 0 for
// greys and a CMYK black of 255 for black.
TEST(KorvellCodeTest, AllNotationsOfOrangeBlackAndWhite) {
    const struct {
        const char* colour;
        std::vector<std::string> values;
        std::vector<std::string> css;
    } cases[] = {
        {"255,128,0",
         {"255-128-0", "20-240-120", "FF,80,0", "#FF8000", "0-127-255-0", "33023", "0xFF08",
          "FF0800", "#FF8000", "$000080FF", "0x000080FF", "Hex={FF,80,0}", "&H0080FF&"},
         {"#ff8000", "rgb(255 128 0)", "hsl(30.1 100% 50%)", "hwb(30.1 0% 0%)",
          "lab(67.82 45.49 74.84)", "lch(67.82 87.58 58.71)", "oklab(73.19% 0.11186 0.14836)",
          "oklch(73.19% 0.1858 52.98)"}},
        {"0,0,0",
         {"0-0-0", "0-0-0", "0,0,0", "#000000", "0-0-0-255", "0", "0x0", "000000", "#000000",
          "$00000000", "0x00000000", "Hex={0,0,0}", "&H000000&"},
         {"#000000", "rgb(0 0 0)", "hsl(0 0% 0%)", "hwb(0 0% 100%)", "lab(0 0 0)", "lch(0 0 0)",
          "oklab(0% 0 0)", "oklch(0% 0 0)"}},
        {"255,255,255",
         {"255-255-255", "0-0-240", "FF,FF,FF", "#FFFFFF", "0-0-0-0", "16777215", "0xFFFFFF",
          "FFFFFF", "#FFFFFF", "$00FFFFFF", "0x00FFFFFF", "Hex={FF,FF,FF}", "&HFFFFFF&"},
         {"#ffffff", "rgb(255 255 255)", "hsl(0 0% 100%)", "hwb(0 100% 0%)", "lab(100 0 0)",
          "lch(100 0 0)", "oklab(100% 0 0)", "oklch(100% 0 0)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        ExpectSuccess(RunCli({"--all", c.colour}), AllLines(c.values, c.css));
    }
}

// Each case gives the arguments and the single line expected. The cases cover the option before or
// after the colour, the --format=N form, hex in any letter case, packed decimals with red in the
// low byte, leading zeros, spaces around channels, "--" ending the options, and CSS names and
// functions. For example, 16711680 is 0xFF0000, whose third byte is blue, so it prints #0000FF.
TEST(KorvellCodeTest, OneNotationOfAColourInEveryForm) {
    const struct {
        std::vector<std::string> arguments;
        const char* out;
    } cases[] = {
        {{"255,128,0"}, "255-128-0\n"}, // notation 0 by default
        {{"--format", "3", "255,128,0"}, "#FF8000\n"},
        {{"255,128,0", "--format", "3"}, "#FF8000\n"},
        {{"--format=12", "255,128,0"}, "&H0080FF&\n"},
        {{"--format", "0", "#ff8000"}, "255-128-0\n"},
        {{"--format", "0", "#FF8000"}, "255-128-0\n"},
        {{"--format", "0", "#Ff8000"}, "255-128-0\n"},
        {{"--format", "0", "33023"}, "255-128-0\n"},
        {{"--format", "5", "0"}, "0\n"},
        {{"--format", "3", "16777215"}, "#FFFFFF\n"},
        {{"--format", "3", "0000033023"}, "#FF8000\n"},
        {{"--format", "3", "255"}, "#FF0000\n"},      // packed: red in the low byte
        {{"--format", "3", "16711680"}, "#0000FF\n"}, // blue in the third byte
        {{"--format", "7", "200,100,0"}, "8C4600\n"},
        {{"--format", "6", "200,100,0"}, "0x8C46\n"},
        {{"--format", "6", "255,0,0"}, "0xFF\n"},
        {{"--format", "2", "8,0,10"}, "8,0,A\n"},
        {{"--format", "11", "1, 2 ,3"}, "Hex={1,2,3}\n"},
        {{"--format", "0", "007,08,9"}, "7-8-9\n"},
        {{"--format", "4", "--", "0,0,0"}, "0-0-0-255\n"},
        {{"--format", "10", "255,128,0"}, "0x000080FF\n"}, // no trailing blank in the value
        // The CSS notations by name, in any case, and CSS colours as COLOR.
        {{"--format", "oklch", "200,100,50"}, "oklch(61.38% 0.14226 45.08)\n"},
        {{"--format=OKLCH", "200,100,50"}, "oklch(61.38% 0.14226 45.08)\n"},
        {{"--format", "Hex", "200,100,50"}, "#c86432\n"},
        {{"--format", "hsl", "rgb(200 100 50)"}, "hsl(20 60% 49%)\n"},
        {{"--format", "3", "oklch(61.38% 0.14226 45.08)"}, "#C86432\n"},
        {{"--format", "0", "#f80"}, "255-136-0\n"},
        {{"--format", "0", "RebeccaPurple"}, "102-51-153\n"},
        {{"--format", "0", "rgb(255,128,0)"}, "255-128-0\n"},
        {{"--format", "0", "hsl(30.1, 100%, 50%)"}, "255-128-0\n"},
        {{"--format", "rgb", " lab(67.82 45.49 74.84) "}, "rgb(255 128 0)\n"},
    };
    for (const auto& c : cases) {
        // Printing the whole argument list makes a failing case identifiable among the many.
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        ExpectSuccess(RunCli(c.arguments), c.out);
    }
}

TEST(KorvellCodeTest, HelpGoesToStandardOutput) {
    // The third list puts an unknown option before --help, and help must still win with status 0
    // and nothing on stderr.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"-h"}, {"0", "--bogus", "--help"}}) {
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_THAT(run.out, StartsWith("Usage: korvell-code"));
        for (const char* option :
             {"--palette FILE [--to gpl|css|json|hex]", "--import-gpl IN.gpl OUT.pal",
              "--contrast COLOR COLOR", "--version", "Exit status"}) {
            EXPECT_THAT(run.out, HasSubstr(option));
        }
        EXPECT_THAT(run.out, HasSubstr("12  Microsoft Visual Basic\n"));
        EXPECT_THAT(run.out, HasSubstr("  hex  CSS hex\n"));
        EXPECT_THAT(run.out, HasSubstr("oklch  CSS oklch()\n"));
        EXPECT_THAT(run.out, HasSubstr("rebeccapurple"));
        EXPECT_EQ(run.err, "");
    }
}

// Every list here must exit with status 2 and write nothing to stdout. The lists cover channels
// out of range, the wrong channel count, hex of the wrong length or without '#', packed values
// above 0xFFFFFF, a 0x prefix, unknown names, two colours, bad or repeated --format values,
// conflicting modes, and --import-gpl paths that are missing, empty or end in .gpl.
TEST(KorvellCodeTest, BadArgumentsGiveOneLineAndStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {""},
        {"256,0,0"},
        {"1,2"},
        {"1,2,3,4"},
        {"1,,3"},
        {"1.5,2,3"},
        {"-1,2,3"},
        {"#12345"},
        {"#1234567"},
        {"#GG0000"},
        {"FF8000"},
        {"16777216"},
        {"99999999999999999999999"},
        {"-1"},
        {"0x10"},
        {"oranje"},
        {"orange,"},
        {"bad\ncolour"},
        {"0", "1"},
        {"--format", "13", "0"},
        {"--format", "okl", "0"},
        {"--format", "rgba", "0"},
        {"--format", "-1", "0"},
        {"--format", "x", "0"},
        {"--format", "", "0"},
        {"--format"},
        {"--format", "1", "--format", "2", "0"},
        {"--all", "--format", "1", "0"},
        {"--all"},
        {"--bogus", "0"},
        {"-x", "0"},
        {"--palette"},
        {"--palette", ""},
        {"--palette", "a.pal", "0"},
        {"--palette", "a.pal", "--all"},
        {"--palette", "a.pal", "--format", "1"},
        {"--palette", "a.pal", "--to"},
        {"--palette", "a.pal", "--to", "GPL"},
        {"--palette", "a.pal", "--to", "png"},
        {"--palette", "a.pal", "--to", "gpl", "--to", "css"},
        {"--to", "gpl"},
        {"--to", "gpl", "0,0,0"},
        {"--contrast"},
        {"--contrast", "0"},
        {"--contrast", "0", "1", "2"},
        {"--contrast", "#12345", "0"},
        {"--contrast", "0", "256,0,0"},
        {"--contrast", "--all", "0", "0"},
        {"--contrast", "--format", "1", "0", "0"},
        {"--contrast", "--palette", "a.pal"},
        {"--contrast", "--import-gpl", "a.gpl", "b.pal"},
        {"--import-gpl"},
        {"--import-gpl", "a.gpl"},
        {"--import-gpl", "a.gpl", "b.pal", "c.pal"},
        {"--import-gpl", "", "b.pal"},
        {"--import-gpl", "a.gpl", ""},
        {"--import-gpl", "a.gpl", "b.gpl"}, // swapped or mistyped: never write over a .gpl
        {"--import-gpl", "a.gpl", "b"},
        {"--import-gpl", "--palette", "a.pal", "a.gpl", "b.pal"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, StartsWith("korvell-code: "));
        // The assert is needed because for an empty err, size() - 1 wraps to the largest size_t,
        // which equals npos from find, so the one-line check below would pass.
        ASSERT_FALSE(run.err.empty());
        // The first newline must be the last character, which means exactly one line ending in a
        // newline.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "exactly one line: " << run.err;
    }
}

// Every CSS colour text of the reference fixture as COLOR: the colour the reference reads, and a
// note on standard error exactly when it lay outside sRGB (more than half an 8-bit step).
TEST(KorvellCodeTest, ReadsCssColoursAsTheReferenceDoes) {
    // Each fixture line holds the CSS text, the expected six hex digits, and a distance outside
    // sRGB in field 2.
    for (const auto& line : test::CssFixture("read")) {
        const std::string& text = line.fields[0];
        SCOPED_TRACE(text);
        const CliRun run = RunCli({"--format", "hex", text});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "#" + line.fields[1] + "\n");
        // Field 2 is scaled to 8-bit units, so 0.003 gives 0.765, which is over half a step and
        // expects the note, while 0.001 gives 0.255 and expects empty stderr.
        if (std::stod(line.fields[2]) * 255 > 0.5) {
            EXPECT_EQ(run.err, "korvell-code: note: " + Quoted(text) +
                                   " lies outside sRGB; it was brought inside by reducing its "
                                   "chroma, to #" +
                                   line.fields[1] + "\n");
        } else {
            EXPECT_EQ(run.err, "");
        }
    }
}

// A colour with an alpha other than 1, or a text that is no colour, is a usage error: one line
// naming the text, status 2, nothing on standard output.
TEST(KorvellCodeTest, RefusesTranslucentAndMalformedCssColours) {
    // Every text of both fixture kinds is tried both as the colour to convert and as the second
    // colour of --contrast, and both uses must fail the same way.
    for (const char* kind : {"alpha", "bad"}) {
        for (const auto& line : test::CssFixture(kind)) {
            const std::string& text = line.fields[0];
            SCOPED_TRACE(text);
            for (const std::vector<std::string>& arguments :
                 {std::vector<std::string>{"--format", "oklch", text},
                  std::vector<std::string>{"--contrast", "white", text}}) {
                const CliRun run = RunCli(arguments);
                EXPECT_EQ(run.status, 2);
                EXPECT_EQ(run.out, "");
                // The reason in the message depends on the fixture kind: translucent texts are
                // "not opaque", while the others are "not a color".
                const std::string why =
                    std::string(kind) == "alpha" ? " is not opaque: " : " is not a color: ";
                EXPECT_THAT(run.err, StartsWith("korvell-code: " + Quoted(text) + why));
                EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
            }
        }
    }
}

// The version comes from the project's declaration, so the two cannot drift apart.
TEST(KorvellCodeTest, VersionIsTheProjectVersion) {
    // CMakeLists.txt is found two folders above the test data folder.
    std::ifstream file(std::string(test::kDataDir) + "/../../CMakeLists.txt");
    // The whole file is read into one string; a file that fails to open gives an empty string, and
    // then the ASSERT on the search below fails.
    const std::string cmake{std::istreambuf_iterator<char>(file), {}};
    std::smatch match;
    // The capture takes the run of digits and dots after VERSION in the project() call.
    ASSERT_TRUE(std::regex_search(cmake, match,
                                  std::regex(R"(project\(KorvellColorPicker VERSION ([0-9.]+))")));
    ExpectSuccess(RunCli({"--version"}), "korvell-code " + match[1].str() + "\n");
    // --version after a colour still prints only the version.
    ExpectSuccess(RunCli({"0", "--version"}), "korvell-code " + match[1].str() + "\n");
    // When both are given, help wins over the version.
    EXPECT_THAT(RunCli({"--version", "--help"}).out, StartsWith("Usage: "));
}

TEST(KorvellCodeTest, BadColourMessageNamesTheArgument) {
    const CliRun run = RunCli({"300,0,0"});
    EXPECT_THAT(run.err, HasSubstr("'300,0,0' is not a color"));
    // An unknown format names every accepted value in the message.
    EXPECT_THAT(RunCli({"--format", "13", "0"}).err,
                HasSubstr("0-12, hex, rgb, hsl, hwb, lab, lch, oklab or oklch, not '13'"));
}

// ---- palette files ----

TEST(KorvellCodeTest, PrintsPaletteAsFiveRowsOfNine) {
    test::TempFolder folder;
    std::vector<std::uint32_t> entries(45);
    for (std::uint32_t p = 0; p < 45; ++p) {
        // With red p, green 2p and blue 3p packed low to high, the largest byte is 3 * 44 = 132,
        // so no channel carries into the next; p = 10 gives 0x1E140A, printed #0A141E.
        entries[p] = p * 0x030201; // 0x00BBGGRR: red p, green 2p, blue 3p
    }
    entries[0] = 33023;       // orange
    // An entry with the top bit set is printed as its raw 0x value instead of as a colour.
    entries[8] = 0x80000005u; // system colour reference in the hidden column
    // A value with bits above the 24 colour bits is also printed raw.
    entries[44] = 0x01000000u;
    test::WriteBytes(folder / "warm.pal", PalletBytes("Pal", entries));

    std::string expected;
    // The expected grid has five rows of nine cells, each seven characters, separated by single
    // spaces.
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 9; ++c) {
            const int p = c + 9 * r;
            char cell[16];
            std::snprintf(cell, sizeof cell, "#%02X%02X%02X", p, 2 * p, 3 * p);
            expected += (c > 0 ? " " : "") + std::string(cell);
        }
        expected += "\n";
    }
    // Cell 0 is overwritten with orange: 33023 is 0x0080FF, which is red 255, green 128 and blue
    // 0.
    expected.replace(0, 7, "#FF8000");
    // Each cell plus its separator is 8 characters, so cell 8, the last of row one, starts at
    // offset 64; the 10-character text only shifts what follows it.
    expected.replace(8 * 8, 7, "0x80000005");
    // The last cell starts 8 characters from the end (seven plus the newline), which stays correct
    // after the earlier replacement grew the string.
    expected.replace(expected.size() - 8, 7, "0x01000000");

    ExpectSuccess(RunCli({"--palette", folder / "warm.pal"}), expected);
    // The option is accepted both as two arguments and in the --palette=FILE form.
    ExpectSuccess(RunCli({"--palette=" + (folder / "warm.pal")}), expected);
}

TEST(KorvellCodeTest, ShortPaletteFileShowsMissingEntriesAsBlack) {
    test::TempFolder folder;
    test::WriteBytes(folder / "short.pal", PalletBytes("Pal", {0xFFFFFF}));
    const std::string blackRow = "#000000 #000000 #000000 #000000 #000000 #000000 #000000 "
                                 "#000000 #000000\n";
    // A file with only one entry shows white first, then black for the other 44 cells; substr(7)
    // drops the first cell of a black row to leave the rest of row one.
    ExpectSuccess(RunCli({"--palette", folder / "short.pal"}),
                  "#FFFFFF" + blackRow.substr(7) + blackRow + blackRow + blackRow + blackRow);
}

TEST(KorvellCodeTest, FileWithWrongSignatureIsNotLoaded) {
    test::TempFolder folder;
    const std::vector<std::uint32_t> entries(45, 0x123456);
    // The signature is matched by letter case as well, so "PAL" and "pal" fail just like "BM6".
    // Each pass rewrites the same x.pal file.
    for (const char* signature : {"PAL", "pal", "BM6"}) {
        SCOPED_TRACE(signature);
        test::WriteBytes(folder / "x.pal", PalletBytes(signature, entries));
        const CliRun run = RunCli({"--palette", folder / "x.pal"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        // This failure uses a fixed message without the program-name prefix, and status 1 instead
        // of 2.
        EXPECT_EQ(run.err, "This Pallet file could not be loaded.\n");
    }
}

// The reason text is the system's error message for a missing file, a missing folder or a
// directory.
TEST(KorvellCodeTest, UnreadablePaletteFileSaysWhy) {
    test::TempFolder folder;
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {folder / "missing.pal", "No such file or directory"},
        {folder / "no-folder/missing.pal", "No such file or directory"},
        {folder.Path(), "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const CliRun run = RunCli({"--palette", c.path});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "korvell-code: Cannot read " + c.path + ": " + c.reason + "\n");
    }
}

TEST(KorvellCodeTest, OutputThatCannotBeWrittenIsAFailure) {
    // Writes to /dev/full fail, so the program must notice the failed write and exit with status 1
    // instead of 0.
    const CliRun run = RunCli({"--all", "0,0,0"}, "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("cannot write the output"));
}

} // namespace
} // namespace korvell
