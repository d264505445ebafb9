/*
 * Checks the --to export of a .pal palette as a GIMP palette, hex lines, CSS custom properties or
 * a JSON array, and --import-gpl reading a GIMP palette back into a .pal file. PalletExportTest
 * writes "Warm Tones.pal" from 45 distinct entries before each test, and Export runs the program
 * on it in one format. The expected text is built from the same entries with Html and CellName, so
 * a wrong row order, a swapped channel or a wrong hidden label shows as a mismatch. Separate tests
 * check the palette name taken from the file name, and that an unloadable file exports nothing
 * with status 1.
 */
#include "pallet_bytes.h"
#include "run_cli.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace korvell {
namespace {

using test::CliRun;
using test::Html;
using test::PalletBytes;
using test::RunCli;
using testing::HasSubstr;

// 45 distinct entries whose three bytes all differ, so that a swapped channel or a cell out of
// place shows.
std::vector<std::uint32_t> DistinctEntries() {
    std::vector<std::uint32_t> entries;
    for (std::uint32_t p = 0; p < 45; ++p) {
        // Entry p has red p+1, green 200-p and blue 5p+3, all under 256; p = 8 gives 9, 192, 43
        // and p = 36 gives 37, 164, 183, which are the values the literal checks below expect.
        entries.push_back((p + 1) | (200 - p) << 8 | (5 * p + 3) << 16);
    }
    entries[0] = 0x000000;
    entries[44] = 0xFFFFFF;
    // Black, white and orange overwrite three entries so the edge values and the byte order are
    // covered too.
    entries[1] = 0x0080FF; // orange: red in the low byte
    return entries;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each newline and adds no empty element after a final one, so "a\nb\n" gives
    // two lines.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string CellName(int p) {
    // Column 9 and row 5 are the hidden cells; for example p = 36 is "Row 5, Column 1 (hidden)".
    const int column = p % 9 + 1;
    const int row = p / 9 + 1;
    return "Row " + std::to_string(row) + ", Column " + std::to_string(column) +
           (column == 9 || row == 5 ? " (hidden)" : "");
}

class PalletExportTest : public testing::Test {
protected:
    void SetUp() override {
        m_path = m_folder / "Warm Tones.pal";
        // The file is written before each test, so a test that changes m_entries must write it
        // again.
        test::WriteBytes(m_path, PalletBytes("Pal", m_entries));
    }

    CliRun Export(const char* format) { return RunCli({"--palette", m_path, "--to", format}); }

    test::TempFolder m_folder;
    std::string m_path;
    std::vector<std::uint32_t> m_entries = DistinctEntries();
};

TEST_F(PalletExportTest, GimpPaletteListsEveryCellRowByRow) {
    const CliRun run = Export("gpl");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto lines = Lines(run.out);
    // Four header lines come before the 45 colour lines.
    ASSERT_EQ(lines.size(), 4u + 45u);
    EXPECT_EQ(lines[0], "GIMP Palette");
    EXPECT_EQ(lines[1], "Name: Warm Tones");
    EXPECT_EQ(lines[2], "Columns: 9");
    // Only the '#' that starts the fourth header line is checked, not the text after it.
    EXPECT_EQ(lines[3].front(), '#');
    for (int p = 0; p < 45; ++p) {
        const std::uint32_t v = m_entries[p];
        char numbers[32];
        // Each channel is right-aligned in three characters, low byte first, then the tab and the
        // cell name.
        std::snprintf(numbers, sizeof numbers, "%3u %3u %3u\t", v & 0xFF, (v >> 8) & 0xFF,
                      (v >> 16) & 0xFF);
        EXPECT_EQ(lines[4 + p], numbers + CellName(p)) << "entry " << p;
    }
    // Fixed literals check the pattern without relying on the loop's own formula.
    EXPECT_EQ(lines[4 + 1], "255 128   0\tRow 1, Column 2");
    EXPECT_EQ(lines[4 + 8], "  9 192  43\tRow 1, Column 9 (hidden)");
    EXPECT_EQ(lines[4 + 36], " 37 164 183\tRow 5, Column 1 (hidden)");
}

TEST_F(PalletExportTest, HexCssAndJsonHoldTheSameColoursInTheSameOrder) {
    std::string hex;
    std::string css = ":root {\n";
    std::string json = "[\n";
    for (int p = 0; p < 45; ++p) {
        const std::string colour = Html(m_entries[p]);
        hex += colour + "\n";
        // Each CSS variable is named by its row and column, for example --korvell-r1-c9 for entry
        // 8.
        css += "  --korvell-r" + std::to_string(p / 9 + 1) + "-c" + std::to_string(p % 9 + 1) +
               ": " + colour + ";\n";
        // Only entries before the last take a comma, since p = 44 ends the JSON array.
        json += "  \"" + colour + (p < 44 ? "\",\n" : "\"\n");
    }
    css += "}\n";
    json += "]\n";
    const struct {
        const char* format;
        std::string expected;
    } cases[] = {{"hex", hex}, {"css", css}, {"json", json}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const CliRun run = Export(c.format);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.expected);
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(PalletExportTest, RoundTripThroughGimpPaletteIsByteIdentical) {
    const CliRun exported = Export("gpl");
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string gpl = m_folder / "Warm Tones.gpl";
    const std::string& text = exported.out;
    test::WriteBytes(gpl, std::vector<unsigned char>(text.begin(), text.end()));

    const std::string back = m_folder / "back.pal";
    const CliRun imported = RunCli({"--import-gpl", gpl, back});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    EXPECT_EQ(imported.out, "");
    // The re-imported file must match the original byte for byte, which needs every channel, the
    // cell order and the header to survive the text form.
    EXPECT_EQ(test::ReadBytes(back), test::ReadBytes(m_path));
}

TEST_F(PalletExportTest, EntryThatIsNotAPlainColourIsWrittenAsItsLowBytesWithANote) {
    // Only the low 24 bits are written, 0x000005, which is red 5, so the cell prints #050000;
    // stderr gets a note while the status stays 0.
    m_entries[8] = 0x80000005u; // a system colour reference in the hidden column
    test::WriteBytes(m_path, PalletBytes("Pal", m_entries));
    const CliRun run = Export("hex");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Lines(run.out).at(8), "#050000");
    EXPECT_EQ(run.err, "korvell-code: note: Row 1, Column 9 (hidden) holds 0x80000005, not a "
                       "plain color; written as #050000\n");
}

TEST(PalletExportNameTest, NameComesFromTheFileName) {
    test::TempFolder folder;
    const std::vector<std::uint32_t> entries(45, 0x123456);
    const struct {
        const char* file;
        const char* name;
    } cases[] = {
        {"warm.PAL", "Name: warm"},
        {"no extension", "Name: no extension"},
        {"two.dots.pal", "Name: two.dots"},
        {".pal", "Name: .pal"},
        {"line\nbreak.pal", "Name: line\\x0Abreak"}, // the header stays one line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        test::WriteBytes(folder / c.file, PalletBytes("Pal", entries));
        const CliRun run = RunCli({"--palette=" + (folder / c.file), "--to=gpl"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Lines(run.out).at(1), c.name);
    }
}

TEST(PalletExportNameTest, UnloadablePaletteExportsNothing) {
    test::TempFolder folder;
    test::WriteBytes(folder / "wrong.pal", PalletBytes("PAL", std::vector<std::uint32_t>(45)));
    const struct {
        std::string path;
        const char* err;
    } cases[] = {
        {folder / "wrong.pal", "This Pallet file could not be loaded.\n"},
        {folder / "missing.pal", "No such file or directory"},
        {folder.Path(), "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const CliRun run = RunCli({"--palette", c.path, "--to", "gpl"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        // A substring is matched because the read errors also name the path.
        EXPECT_THAT(run.err, HasSubstr(c.err));
    }
}

} // namespace
} // namespace korvell
