/*
 * Checks the default palette shipped in the source tree. It resolves the palette's path from the
 * resources folder two levels above the test data folder, then checks the file is exactly 183
 * bytes and reads back as a palette. Every cell of the visible 8 by 4 grid must hold a plain
 * colour from 0 to 0xFFFFFF, and no two cells may share one.
 */
#include "palette/pallet_file.h"
#include "palette/paths.h"

#include "test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace korvell {
namespace {

// The palette the program loads at start, as shipped in the source tree.
TEST(DefaultPalletTest, ShippedFileIsAPaletteWithDistinctVisibleColours) {
    const std::string programFolder =
        (std::filesystem::path(test::kDataDir) / ".." / ".." / "resources").lexically_normal();
    const std::string path = DefaultPalletPath(programFolder);
    // 183 bytes is the three signature bytes plus 45 four-byte entries, so any other size means
    // the file is not one whole record.
    ASSERT_EQ(std::filesystem::file_size(path), 183u) << path;

    PalletRecord record;
    const auto result = ReadPalletFile(path, record);
    ASSERT_EQ(result.status, PalletReadStatus::Palette) << result.error;

    std::set<std::int32_t> visible;
    // Only columns 0 to 7 and rows 0 to 3 are checked; column 8 and row 4 are the hidden entries,
    // so their values do not matter here.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 8; ++c) {
            EXPECT_GE(record.At(c, r), 0);
            EXPECT_LE(record.At(c, r), 0xFFFFFF);
            visible.insert(record.At(c, r));
        }
    }
    // 32 distinct values from 32 cells means no two visible cells repeat a colour.
    EXPECT_EQ(visible.size(), 32u) << "every visible cell shows its own colour";
}

} // namespace
} // namespace korvell
