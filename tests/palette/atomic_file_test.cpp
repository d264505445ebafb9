/*
 * Tests WriteFileAtomically, which writes a byte vector to a path and returns ok plus a reason
 * string. The cases cover new files, empty files, a large file and a shorter write over a longer
 * file, a write through a symbolic link, refused targets and a write that fails part way. Each
 * write is checked on the bytes read back, on the exact reason text, and on the folder's entries,
 * so that no leftover temporary file goes unnoticed.
 */
#include "palette/atomic_file.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace korvell {
namespace {

using test::FileSizeLimit;
using test::FolderEntries;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

// Gives distinct bytes so that misplaced or truncated data shows up. For example, i = 2 gives 262,
// which is cast to 6. The i / 251 term shifts the sequence once past byte 251, so byte i + 256
// never equals byte i.
Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<unsigned char>(i * 131 + i / 251);
    }
    return bytes;
}

TEST(WriteFileAtomicallyTest, WritesExactlyTheBytesAndNothingElse) {
    TempFolder folder;
    WriteBytes(folder / "longer.bin", Pattern(5000));
    const struct {
        const char* name;
        std::size_t size;
    } cases[] = {
        {"new.bin", 3},
        {"empty.bin", 0},
        {"large.bin", 3 << 20},
        {"longer.bin", 10}, // an existing longer file ends up exactly as long as the new bytes
    };
    // All cases share one folder, so the final entry check covers every write made here.
    for (const auto& c : cases) {
        const Bytes bytes = Pattern(c.size);
        const auto result = WriteFileAtomically(folder / c.name, bytes);
        ASSERT_TRUE(result.ok) << c.name << ": " << result.reason;
        EXPECT_TRUE(result.reason.empty());
        EXPECT_EQ(ReadBytes(folder / c.name), bytes) << c.name;
    }
    // Exactly the four target names, so no temporary file from any write remains.
    EXPECT_EQ(FolderEntries(folder.Path()),
              (std::vector<std::string>{"empty.bin", "large.bin", "longer.bin", "new.bin"}));
}

// The link is set up to an owner-only read-write file, so the test can see that the link stays a
// link, that its target gets the new bytes, and that those access bits are kept.
TEST(WriteFileAtomicallyTest, ReplacesThroughALinkAndKeepsAccessBits) {
    TempFolder folder;
    fs::create_directory(folder / "real");
    WriteBytes(folder / "real/picture.bmp", Pattern(100));
    fs::permissions(folder / "real/picture.bmp", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(folder / "real/picture.bmp", folder / "link.bmp");

    const Bytes bytes = Pattern(7);
    ASSERT_TRUE(WriteFileAtomically(folder / "link.bmp", bytes).ok);

    EXPECT_TRUE(fs::is_symlink(folder / "link.bmp"));
    EXPECT_EQ(ReadBytes(folder / "real/picture.bmp"), bytes);
    EXPECT_EQ(fs::status(folder / "real/picture.bmp").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

// A refused or failed write gives the reason, leaves an existing file byte for byte, and leaves
// no temporary file behind.
TEST(WriteFileAtomicallyTest, RefusedTargetsKeepWhatWasThere) {
    TempFolder folder;
    const Bytes original = Pattern(300);
    const test::RefusedTargets targets = test::MakeRefusedTargets(folder.Path(), "a.bmp", original);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {targets.inMissingFolder, "No such file or directory"},
        {targets.underAFile, "Not a directory"},
        {targets.folderInTheWay, "Is a directory"},
        {targets.folderInTheWay + "/", "Is a directory"},
        {folder / "missing/", "No such file or directory"},
        {targets.readOnly, "Permission denied"},
        {"/dev/null", "Not a regular file"},
        {"", "No file name"},
    };
    // Snapshot taken before the failing writes; comparing it afterwards shows that none of them
    // left a file behind.
    const auto before = FolderEntries(folder.Path());
    for (const auto& c : cases) {
        const auto result = WriteFileAtomically(c.path, Pattern(40));
        EXPECT_FALSE(result.ok) << c.path;
        EXPECT_EQ(result.reason, c.reason) << c.path;
    }
    EXPECT_EQ(FolderEntries(folder.Path()), before);
    EXPECT_TRUE(FolderEntries(targets.folderInTheWay).empty());
    EXPECT_EQ(ReadBytes(folder / "plain-file"), original);
    EXPECT_EQ(ReadBytes(targets.readOnly), original);
}

TEST(WriteFileAtomicallyTest, FailureHalfWayKeepsTheOldFile) {
    TempFolder folder;
    const Bytes original = Pattern(300);
    WriteBytes(folder / "picture.bmp", original);
    {
        // The limit lasts only for this block, so the read afterwards is not held to it.
        FileSizeLimit limit(1000);
        const auto result = WriteFileAtomically(folder / "picture.bmp", Pattern(5000));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, "File too large");
    }
    EXPECT_EQ(ReadBytes(folder / "picture.bmp"), original);
    // Only the original name remains, so the half-written temporary file was removed.
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"picture.bmp"});
}

} // namespace
} // namespace korvell
