/*
 * Tests the command line's GIMP palette import by running the tool as a separate process and
 * comparing the written file byte for byte with a palette built by PalletBytes, with 45 entries
 * padded with black. The cases cover hand-written fixtures, truncation of longer palettes,
 * replacing an existing target, an empty palette, malformed lines, unreadable or unwritable paths
 * and, where present, GIMP's installed palettes. Failed runs must leave the folder as it was,
 * which FolderEntries checks by listing it sorted.
 */
#include "pallet_bytes.h"
#include "run_cli.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace korvell {
namespace {

using test::CliRun;
using test::PalletBytes;
using test::RunCli;
using testing::HasSubstr;
using testing::StartsWith;

// Fixtures live in the gpl folder under the test data directory.
std::string Fixture(const char* name) {
    return std::string(test::kDataDir) + "/gpl/" + name;
}

// The text goes out as raw bytes, so CR LF, a byte order mark or control bytes reach the importer
// unchanged.
void WriteText(const std::string& path, const std::string& text) {
    test::WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

// Packed values 0x00BBGGRR padded with black to 45 entries.
std::vector<unsigned char> Expected(std::vector<std::uint32_t> colours) {
    // Shorter lists are padded with black up to 45 entries, the size every imported palette is
    // expected to have; resize would also cut a longer list.
    colours.resize(45, 0);
    // Every expected palette is built with the name Pal.
    return PalletBytes("Pal", colours);
}

std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    // Red sits in the low byte and blue in the third byte, so Rgb(1, 2, 3) is 0x00030201.
    return red | green << 8 | blue << 16;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // The list is sorted because directory order is unspecified, and the result is compared with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(GplImportTest, HandWrittenGimpPalettesImport) {
    test::TempFolder folder;
    const struct {
        const char* file;
        std::vector<std::uint32_t> colours;
    } cases[] = {
        // Name, Columns, comments, a blank line, a colour without a name, names with blanks.
        {"earth_tones.gpl",
         {Rgb(94, 60, 34),    Rgb(138, 54, 15),   Rgb(160, 82, 45),   Rgb(205, 133, 63),
          Rgb(210, 180, 140), Rgb(222, 184, 135), Rgb(245, 222, 179), Rgb(255, 248, 220),
          Rgb(85, 107, 47),   Rgb(107, 142, 35),  Rgb(128, 128, 0),   Rgb(154, 205, 50),
          Rgb(34, 139, 34),   Rgb(46, 139, 87),   Rgb(143, 188, 143), Rgb(0, 100, 0),
          Rgb(112, 128, 144), Rgb(47, 79, 79),    Rgb(255, 255, 255), Rgb(0, 0, 0)}},
        // Byte order mark, CR LF line ends, tabs between numbers, trailing blanks, no Columns.
        {"windows_edited.gpl",
         {Rgb(0, 0, 128), Rgb(0, 128, 128), Rgb(128, 0, 0), Rgb(128, 0, 128), Rgb(192, 192, 192),
          Rgb(128, 128, 128), Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 255, 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case writes to the same target, so the second import also checks that it replaces
        // the first.
        const std::string out = folder / "out.pal";
        const CliRun run = RunCli({"--import-gpl", Fixture(c.file), out});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(test::ReadBytes(out), Expected(c.colours));
    }
}

TEST(GplImportTest, MoreThan45ColoursKeepsTheFirstWithANote) {
    test::TempFolder folder;
    const std::string out = folder / "cube.pal";
    const CliRun run = RunCli({"--import-gpl", Fixture("rgb_cube.gpl"), out});
    EXPECT_EQ(run.status, 0);
    // Truncation is only a note on standard error, and the status stays 0.
    EXPECT_EQ(run.err, "korvell-code: note: " + Fixture("rgb_cube.gpl") +
                           " holds 64 colors; only the first 45 are taken\n");
    // The fixture is the 4-level RGB cube, blue fastest.
    const std::uint32_t levels[] = {0, 85, 170, 255};
    std::vector<std::uint32_t> colours;
    for (int i = 0; i < 45; ++i) {
        // Index i splits into base-4 digits for red, green and blue. For i = 44 that gives levels
        // 2, 3 and 0, that is Rgb(170, 255, 0).
        colours.push_back(Rgb(levels[i / 16], levels[i / 4 % 4], levels[i % 4]));
    }
    EXPECT_EQ(test::ReadBytes(out), Expected(colours));
}

TEST(GplImportTest, ExistingTargetIsReplacedWhole) {
    test::TempFolder folder;
    const std::string out = folder / "old.pal";
    // The 400 bytes of 0xAB are longer than a palette, so any leftover tail would show in the
    // comparison.
    test::WriteBytes(out, std::vector<unsigned char>(400, 0xAB));
    WriteText(folder / "one.gpl", "GIMP Palette\n1 2 3\n");
    const CliRun run = RunCli({"--import-gpl", folder / "one.gpl", out});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::ReadBytes(out), Expected({Rgb(1, 2, 3)}));
    // No temporary or backup file may remain beside the target.
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"old.pal", "one.gpl"}));
}

TEST(GplImportTest, EmptyGimpPaletteGivesABlackPalette) {
    test::TempFolder folder;
    // Columns 0 and a bare comment line give no colours, so all 45 entries are black; the
    // upper-case extension is used as given.
    WriteText(folder / "empty.gpl", "GIMP Palette\nName: Nothing yet\nColumns: 0\n#\n");
    const CliRun run = RunCli({"--import-gpl", folder / "empty.gpl", folder / "black.PAL"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::ReadBytes(folder / "black.PAL"), Expected({}));
}

// A malformed line is named by its number and nothing is written: an existing target keeps its
// bytes, a new one is not created, and no temporary file is left behind.
TEST(GplImportTest, MalformedLineNamesItsNumberAndWritesNothing) {
    std::string fortyFive;
    for (int i = 0; i < 45; ++i) {
        fortyFive += "10 20 30\tgood\n";
    }
    const struct {
        std::string text;
        int line;
        const char* why;
    } cases[] = {
        {"GIMP Palette\n255 0\n", 2, "blue is missing"},
        {"GIMP Palette\nName: x\n\n255\tRed\n", 4, "green 'Red' is not a whole number"},
        {"GIMP Palette\n# only a comment\n1 2 3\n256 0 0 Too red\n", 4, "red '256' is over 255"},
        {"GIMP Palette\n0 99999999999999999999 0\n", 2, "is over 255"},
        {"GIMP Palette\n0 -1 0\n", 2, "green '-1' is negative"},
        {"GIMP Palette\nred green blue\n", 2, "red 'red' is not a whole number 0-255"},
        {"GIMP Palette\n12 34 5x\n", 2, "blue '5x' is not a whole number"},
        {"GIMP Palette\n1.5 2 3\n", 2, "red '1.5' is not a whole number"},
        {"GIMP Palette\n+1 2 3\n", 2, "red '+1' is not a whole number"},
        {"GIMP Palette\nColumns: many\n", 2, "Columns: needs a whole number"},
        {"GIMP Palette\n1 2 3\nName: too late\n", 3, "red 'Name:' is not a whole number"},
        {"GIMP Palette\r\n1 2 3\r\n\r\n4 5 \r\n", 4, "blue is missing"},
        {"GIMP Palette\n" + fortyFive + "1 2 300\n", 47, "blue '300' is over 255"},
        {"Gimp Palette\n1 2 3\n", 1, "not a GIMP palette"},
        {"Pal\x01\x02\x03", 1, "not a GIMP palette"},
        {"", 1, "not a GIMP palette"},
        {"\n", 1, "not a GIMP palette"},
    };
    test::TempFolder folder;
    const std::string in = folder / "in.gpl";
    const std::string existing = folder / "existing.pal";
    const std::string fresh = folder / "fresh.pal";
    // Forty-five copies of one non-black colour, so an overwrite with black would show.
    const auto oldBytes = PalletBytes("Pal", std::vector<std::uint32_t>(45, 0x00C0FFEE));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteText(in, c.text);
        // The existing target is rewritten for each case, so every run starts from the same file.
        test::WriteBytes(existing, oldBytes);
        // Each bad input is tried against a target that already exists and against one that does
        // not exist yet.
        for (const std::string& out : {existing, fresh}) {
            const CliRun run = RunCli({"--import-gpl", in, out});
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_THAT(run.err,
                        StartsWith("korvell-code: " + in + ":" + std::to_string(c.line) + ": "));
            EXPECT_THAT(run.err, HasSubstr(c.why));
            // The only newline is the last character, so the message is exactly one line.
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        }
        EXPECT_EQ(test::ReadBytes(existing), oldBytes);
        // fresh.pal must not appear, and no temporary file may remain.
        EXPECT_EQ(FolderEntries(folder.Path()),
                  (std::vector<std::string>{"existing.pal", "in.gpl"}));
    }
}

TEST(GplImportTest, UnreadableOrUnwritableFilesFailWithStatusOne) {
    test::TempFolder folder;
    WriteText(folder / "ok.gpl", "GIMP Palette\n1 2 3\n");
    const struct {
        std::string in;
        std::string out;
        std::string err;
    } cases[] = {
        {folder / "missing.gpl", folder / "a.pal",
         "korvell-code: Cannot read " + (folder / "missing.gpl") + ": No such file or directory\n"},
        {folder.Path(), folder / "a.pal",
         "korvell-code: Cannot read " + folder.Path() + ": Is a directory\n"},
        {folder / "ok.gpl", folder / "no-folder/a.pal",
         "korvell-code: Cannot save " + (folder / "no-folder/a.pal")},
    };
    // The read failures carry the system's reason text; the save case checks only the prefix.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in + " -> " + c.out);
        const CliRun run = RunCli({"--import-gpl", c.in, c.out});
        // File errors give status 1, apart from the 2 given for malformed input.
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, StartsWith(c.err));
    }
    // A failed run creates neither a.pal nor the missing folder.
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"ok.gpl"});
}

// GIMP's own palettes, where GIMP is installed on the machine running the tests.
TEST(GplImportTest, InstalledGimpPalettesImport) {
    // Only this one directory is searched, so a machine with GIMP's palettes elsewhere skips the
    // test.
    const std::filesystem::path installed = "/usr/share/gimp/2.0/palettes";
    if (!std::filesystem::is_directory(installed)) {
        GTEST_SKIP() << "GIMP's palettes are not installed";
    }
    test::TempFolder folder;
    for (const auto& entry : std::filesystem::directory_iterator(installed)) {
        // Files without the .gpl extension are passed over.
        if (entry.path().extension() != ".gpl") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        const CliRun run = RunCli({"--import-gpl", entry.path().string(), folder / "x.pal"});
        EXPECT_EQ(run.status, 0) << run.err;
        // Every written palette is expected to be 183 bytes long, whatever the number of colours
        // in the source.
        EXPECT_EQ(test::ReadBytes(folder / "x.pal").size(), 183u);
    }
}

} // namespace
} // namespace korvell
