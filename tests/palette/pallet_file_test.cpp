/*
 * Tests how a palette record is read from and written to its 183-byte file. The file holds a
 * three-byte "Pal" signature followed by 45 little-endian signed 32-bit entries, where entry c + 9
 * * r is the cell at column c and row r. The helpers build files byte by byte and decode entries
 * independently of the code under test, and Garbage fills a record with non-zero values so each
 * test can see whether a call overwrote it, cleared it or kept it. A read reports one of three
 * outcomes: Palette, NotPalette or Unreadable. A successful write clears the record, while a
 * failed write keeps it and leaves the old file and the folder untouched.
 */
#include "palette/pallet_file.h"

#include "temp_folder.h"
#include "unprivileged.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace korvell {
namespace {

using test::FileSizeLimit;
using test::FolderEntries;
using test::ReadBytes;
using test::RunUnprivileged;
using test::TempFolder;
using test::WriteBytes;
using testing::HasSubstr;
using Bytes = std::vector<unsigned char>;

// Stores the value little-endian with the low byte first. For example, 0x00123456 at offset 139
// becomes the bytes 56 34 12 00. The caller must leave four bytes of room after the offset.
void PutInt32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// A palette file whose every entry differs, the hidden column 8 and row 4 included, with the
// top byte set on some entries so byte order and sign both show.
Bytes DistinctPalette(const char* signature = "Pal") {
    // The vector starts zeroed at the full file size, so only the signature and the entries need
    // filling.
    Bytes bytes(PalletFileSize);
    for (int i = 0; i < 3; ++i) {
        bytes[i] = static_cast<unsigned char>(signature[i]);
    }
    for (int p = 0; p < PalletRecord::EntryCount; ++p) {
        // Multiplication binds tighter than ^, so this is (0x00010203 * (p + 1)) ^ 0x00A0B0C0. For
        // p = 0 that gives 0x00A1B2C3. The products are distinct for p + 1 up to 45, and XOR with
        // a fixed mask keeps them distinct.
        const std::uint32_t value = 0x00010203u * static_cast<std::uint32_t>(p + 1) ^ 0x00A0B0C0u;
        // The top bit is set on every seventh entry (p = 6, 13, 20, ...), so those entries read
        // back as negative numbers.
        PutInt32(bytes, 3 + 4 * p, p % 7 == 6 ? value | 0x80000000u : value);
    }
    return bytes;
}

// Decodes entry p from offset 3 + 4p as little-endian, the reverse of PutInt32. The cast to
// int32_t makes entries with the top bit set negative, matching how the record stores them.
std::int32_t EntryOf(const Bytes& bytes, int p) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= std::uint32_t{bytes[3 + 4 * p + i]} << (8 * i);
    }
    return static_cast<std::int32_t>(value);
}

// These values differ from both a cleared record and any file content used here, so a test can
// tell whether a read overwrote, cleared or kept them.
PalletRecord Garbage() {
    PalletRecord record;
    record.Signature = {'x', 'y', 'z'};
    record.Colors.fill(0x55555555);
    return record;
}

// This is the state Clear produces: a signature of three spaces, which is not a valid one, and
// every entry zero.
bool IsCleared(const PalletRecord& record) {
    return !record.HasValidSignature() && record.Signature == std::array<char, 3>{' ', ' ', ' '} &&
           std::all_of(record.Colors.begin(), record.Colors.end(), [](auto v) { return v == 0; });
}

TEST(PalletRecordTest, ClearBlanksSignatureAndZeroesEntries) {
    PalletRecord record = Garbage();
    record.Clear();
    EXPECT_TRUE(IsCleared(record));
    EXPECT_FALSE(PalletRecord{}.HasValidSignature());
    // 183 is 3 signature bytes plus 45 entries of 4 bytes.
    EXPECT_EQ(PalletFileSize, 183);
}

// ---- reading ----

TEST(ReadPalletFileTest, EntryAtColumnRowComesFromItsOffset) {
    TempFolder folder;
    Bytes bytes = DistinctPalette();
    // Offset 139 is 3 + 4 * 34, and 34 is 7 + 9 * 3.
    PutInt32(bytes, 139, 0x00123456u); // (7, 3): the last cell any grid shows
    // Offset 179 is 3 + 4 * 44, and 44 is 8 + 9 * 4, the last entry.
    PutInt32(bytes, 179, 0x00ABCDEFu); // (8, 4): the file's last four bytes
    WriteBytes(folder / "warm.pal", bytes);

    PalletRecord record = Garbage();
    const auto result = ReadPalletFile(folder / "warm.pal", record);

    ASSERT_EQ(result.status, PalletReadStatus::Palette);
    EXPECT_TRUE(result.error.empty());
    EXPECT_TRUE(record.HasValidSignature());
    EXPECT_EQ(record.At(7, 3), 0x00123456);
    EXPECT_EQ(record.At(8, 4), 0x00ABCDEF);
    for (int r = 0; r < PalletRecord::Rows; ++r) {
        for (int c = 0; c < PalletRecord::Columns; ++c) {
            // Entries are laid out row after row, nine to a row, so (c, r) is entry c + 9 * r.
            EXPECT_EQ(record.At(c, r), EntryOf(bytes, c + 9 * r)) << "column " << c << " row " << r;
        }
    }
}

TEST(ReadPalletFileTest, EntriesAreLittleEndianSignedIntegers) {
    TempFolder folder;
    Bytes bytes = DistinctPalette();
    const Bytes entry0{0x05, 0x00, 0x00, 0x80}; // a system colour reference: index 5
    const Bytes entry1{0xFF, 0x80, 0x00, 0x00}; // orange
    std::copy(entry0.begin(), entry0.end(), bytes.begin() + 3);
    std::copy(entry1.begin(), entry1.end(), bytes.begin() + 7);
    WriteBytes(folder / "a.pal", bytes);

    PalletRecord record;
    ASSERT_EQ(ReadPalletFile(folder / "a.pal", record).status, PalletReadStatus::Palette);
    // The top byte 0x80 makes the signed value negative, so the comparison goes through the same
    // unsigned-to-signed cast.
    EXPECT_EQ(record.At(0, 0), static_cast<std::int32_t>(0x80000005u));
    // The bytes FF 80 00 00 read low byte first give 0x000080FF, which is 33023.
    EXPECT_EQ(record.At(1, 0), 33023);
}

TEST(ReadPalletFileTest, SignatureMustBeExactlyPal) {
    struct Case {
        const char* signature;
        PalletReadStatus status;
    };
    // Only the exact spelling "Pal" counts as a palette; any change of letter case, a shifted
    // space or another format's signature does not.
    const Case cases[] = {
        {"Pal", PalletReadStatus::Palette},    {"PAL", PalletReadStatus::NotPalette},
        {"pal", PalletReadStatus::NotPalette}, {"PaL", PalletReadStatus::NotPalette},
        {"Pa ", PalletReadStatus::NotPalette}, {" Pa", PalletReadStatus::NotPalette},
        {"BM6", PalletReadStatus::NotPalette},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        const Bytes bytes = DistinctPalette(c.signature);
        WriteBytes(folder / "p.pal", bytes);
        PalletRecord record = Garbage();
        EXPECT_EQ(ReadPalletFile(folder / "p.pal", record).status, c.status) << c.signature;
        // Not a palette: the record keeps what was read, nothing is restored.
        EXPECT_EQ(std::string(record.Signature.data(), 3), c.signature);
        // Entry 44 is the last one in the file, so matching it shows that the whole body was read
        // even though the signature was rejected.
        EXPECT_EQ(record.At(8, 4), EntryOf(bytes, 44)) << c.signature;
    }
}

TEST(ReadPalletFileTest, ShortFileLeavesMissingEntriesZero) {
    TempFolder folder;
    // "Pal", entry 0 whole, two bytes of entry 1.
    WriteBytes(folder / "short.pal", {'P', 'a', 'l', 0x11, 0x22, 0x33, 0x00, 0x44, 0x55});

    PalletRecord record = Garbage();
    ASSERT_EQ(ReadPalletFile(folder / "short.pal", record).status, PalletReadStatus::Palette);
    EXPECT_EQ(record.At(0, 0), 0x00332211);
    EXPECT_EQ(record.At(1, 0), 0x5544);
    for (int p = 2; p < PalletRecord::EntryCount; ++p) {
        EXPECT_EQ(record.Colors[p], 0) << p;
    }
}

TEST(ReadPalletFileTest, TooShortForSignatureIsNotPalette) {
    TempFolder folder;
    // Fewer than three bytes cannot hold the signature. The test expects NotPalette with every
    // entry zeroed, not the Garbage values.
    for (const Bytes& bytes : {Bytes{}, Bytes{'P'}, Bytes{'P', 'a'}}) {
        WriteBytes(folder / "tiny.pal", bytes);
        PalletRecord record = Garbage();
        EXPECT_EQ(ReadPalletFile(folder / "tiny.pal", record).status, PalletReadStatus::NotPalette);
        EXPECT_TRUE(
            std::all_of(record.Colors.begin(), record.Colors.end(), [](auto v) { return v == 0; }));
    }
}

TEST(ReadPalletFileTest, BytesAfterTheRecordAreIgnored) {
    TempFolder folder;
    const Bytes palette = DistinctPalette();
    Bytes longer = palette;
    // The 500 extra bytes come after byte 183; reading stops at the record's size, so none of them
    // reach an entry.
    longer.insert(longer.end(), 500, 0xEE);
    WriteBytes(folder / "long.pal", longer);

    PalletRecord record;
    ASSERT_EQ(ReadPalletFile(folder / "long.pal", record).status, PalletReadStatus::Palette);
    for (int p = 0; p < PalletRecord::EntryCount; ++p) {
        EXPECT_EQ(record.Colors[p], EntryOf(palette, p)) << p;
    }
}

TEST(ReadPalletFileTest, MissingFileInExistingFolderIsNotPalette) {
    TempFolder folder;
    PalletRecord record = Garbage();
    const auto result = ReadPalletFile(folder / "nothing-here.pal", record);
    // A missing file in a folder that exists is reported as NotPalette, not Unreadable, and the
    // record is still cleared.
    EXPECT_EQ(result.status, PalletReadStatus::NotPalette);
    EXPECT_TRUE(IsCleared(record));
    EXPECT_FALSE(std::filesystem::exists(folder / "nothing-here.pal")) << "reading creates nothing";
}

TEST(ReadPalletFileTest, FileThatCannotBeOpenedIsUnreadableWithReason) {
    TempFolder folder;
    WriteBytes(folder / "plain", {'x'});
    std::filesystem::create_directory(folder / "folder.pal");
    struct Case {
        std::string path;
        const char* reason;
    };
    // Each case expects the message "Cannot read <path>: <reason>". An empty path gets the reason
    // "No file name" rather than a system error text.
    const Case cases[] = {
        {folder / "no-such-folder/warm.pal", "No such file or directory"},
        {folder / "plain/warm.pal", "Not a directory"},
        {folder / "folder.pal", "Is a directory"},
        {"", "No file name"},
    };
    for (const auto& c : cases) {
        PalletRecord record = Garbage();
        const auto result = ReadPalletFile(c.path, record);
        EXPECT_EQ(result.status, PalletReadStatus::Unreadable) << c.path;
        EXPECT_EQ(result.error, "Cannot read " + c.path + ": " + c.reason);
        EXPECT_TRUE(IsCleared(record)) << c.path;
    }
}

TEST(ReadPalletFileTest, FileWithoutReadPermissionIsUnreadable) {
    TempFolder folder;
    WriteBytes(folder / "locked.pal", DistinctPalette());
    // Root can read a file with no permission bits, so the read is run through RunUnprivileged for
    // the denial to happen.
    std::filesystem::permissions(folder / "locked.pal", std::filesystem::perms::none);
    EXPECT_TRUE(RunUnprivileged({folder.Path(), folder / "locked.pal"}, [&] {
        PalletRecord record;
        const auto result = ReadPalletFile(folder / "locked.pal", record);
        return result.status == PalletReadStatus::Unreadable &&
               result.error.find("Permission denied") != std::string::npos;
    })) << "an unreadable palette is reported unreadable, with the reason";
}

TEST(ReadPalletFileTest, FifoWithoutWriterDoesNotHang) {
    TempFolder folder;
    // Opening a FIFO that no process writes to would normally block. The test expects the read to
    // return NotPalette instead of waiting.
    ASSERT_EQ(::mkfifo((folder / "pipe.pal").c_str(), 0600), 0);
    PalletRecord record = Garbage();
    EXPECT_EQ(ReadPalletFile(folder / "pipe.pal", record).status, PalletReadStatus::NotPalette);
}

// ---- writing ----

TEST(WritePalletFileTest, WritesSignatureAndAllEntriesThenClearsRecord) {
    TempFolder folder;
    PalletRecord record;
    for (int p = 0; p < PalletRecord::EntryCount; ++p) {
        // 1000 * p + 7 gives each entry its own value, so a misplaced entry shows up in the loop
        // below.
        record.Colors[p] = 1000 * p + 7;
    }
    record.At(7, 3) = 0x00123456;
    // The last entry gets the top bit set to check that a negative value is written as the
    // unsigned bytes 12 00 00 80.
    record.At(8, 4) = static_cast<std::int32_t>(0x80000012u);

    const auto result = WritePalletFile(folder / "out.pal", record);

    ASSERT_TRUE(result.ok) << result.error;
    // A successful write clears the record. The second-save test below depends on this.
    EXPECT_TRUE(IsCleared(record));
    const Bytes bytes = ReadBytes(folder / "out.pal");
    ASSERT_EQ(bytes.size(), 183u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 3), (Bytes{'P', 'a', 'l'}));
    EXPECT_EQ(Bytes(bytes.begin() + 139, bytes.begin() + 143), (Bytes{0x56, 0x34, 0x12, 0x00}));
    EXPECT_EQ(Bytes(bytes.begin() + 179, bytes.end()), (Bytes{0x12, 0x00, 0x00, 0x80}));
    for (int p = 0; p < PalletRecord::EntryCount; ++p) {
        // Position(c, r) gives the same index as c + 9 * r. The two cells overwritten above are
        // skipped because their bytes were checked directly.
        if (p != PalletRecord::Position(7, 3) && p != PalletRecord::Position(8, 4)) {
            EXPECT_EQ(EntryOf(bytes, p), 1000 * p + 7) << p;
        }
    }
    // Only the saved file may remain in the folder after a successful write.
    EXPECT_THAT(FolderEntries(folder.Path()), testing::ElementsAre("out.pal"))
        << "no temporary file stays behind";
}

TEST(WritePalletFileTest, SignatureIsSetWhateverTheRecordHeld) {
    TempFolder folder;
    PalletRecord record = Garbage(); // signature "xyz"
    // The record carries "xyz" from Garbage, yet the written file must start with "Pal".
    ASSERT_TRUE(WritePalletFile(folder / "sig.pal", record).ok);
    const Bytes bytes = ReadBytes(folder / "sig.pal");
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 3), (Bytes{'P', 'a', 'l'}));
}

TEST(WritePalletFileTest, HiddenEntriesSurviveReadAndWrite) {
    TempFolder folder;
    const Bytes original = DistinctPalette();
    WriteBytes(folder / "in.pal", original);

    PalletRecord record;
    ASSERT_EQ(ReadPalletFile(folder / "in.pal", record).status, PalletReadStatus::Palette);
    ASSERT_TRUE(WritePalletFile(folder / "copy.pal", record).ok);

    // Reading and then writing reproduces the file byte for byte, so the hidden column and row and
    // the top-bit entries pass through unchanged.
    EXPECT_EQ(ReadBytes(folder / "copy.pal"), original);
}

TEST(WritePalletFileTest, SaveOverLongerFileLeavesExactly183Bytes) {
    TempFolder folder;
    Bytes longer = DistinctPalette();
    longer.insert(longer.end(), 1000, 0xEE);
    WriteBytes(folder / "long.pal", longer);

    PalletRecord record;
    record.At(0, 0) = 255;
    // The target already holds 1183 bytes. After the save it must hold exactly 183, with no
    // trailing bytes from the old file.
    ASSERT_TRUE(WritePalletFile(folder / "long.pal", record).ok);

    const Bytes bytes = ReadBytes(folder / "long.pal");
    ASSERT_EQ(bytes.size(), 183u);
    EXPECT_EQ(EntryOf(bytes, 0), 255);
    // Entry 44 was never set in the new record, so it is written as zero.
    EXPECT_EQ(EntryOf(bytes, 44), 0);
}

TEST(WritePalletFileTest, SecondSaveWithoutPicksWritesBlack) {
    TempFolder folder;
    PalletRecord record;
    record.Colors.fill(0x00FFFFFF);
    ASSERT_TRUE(WritePalletFile(folder / "first.pal", record).ok);
    // The first save cleared the record, so the second save writes the signature followed by 180
    // zero bytes.
    ASSERT_TRUE(WritePalletFile(folder / "second.pal", record).ok);

    Bytes expected(183, 0);
    expected[0] = 'P';
    expected[1] = 'a';
    expected[2] = 'l';
    EXPECT_EQ(ReadBytes(folder / "second.pal"), expected);
    EXPECT_EQ(ReadBytes(folder / "first.pal").size(), 183u);
}

TEST(WritePalletFileTest, SaveUnderLongestFileNameSucceeds) {
    TempFolder folder;
    // The name is 251 'w' characters plus ".pal", 255 bytes in all.
    const std::string name = std::string(251, 'w') + ".pal"; // 255 bytes: the usual limit
    PalletRecord record;
    record.At(0, 0) = 7;
    const auto result = WritePalletFile(folder / name, record);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(EntryOf(ReadBytes(folder / name), 0), 7);
    EXPECT_THAT(FolderEntries(folder.Path()), testing::ElementsAre(name));
}

TEST(WritePalletFileTest, SaveThroughSymbolicLinkKeepsTheLink) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "real");
    WriteBytes(folder / "real/warm.pal", DistinctPalette());
    std::filesystem::create_symlink(folder / "real/warm.pal", folder / "link.pal");

    PalletRecord record;
    record.At(3, 2) = 42;
    // The save writes through the link to its target. The link itself must remain a symbolic link
    // afterwards.
    ASSERT_TRUE(WritePalletFile(folder / "link.pal", record).ok);

    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.pal"));
    EXPECT_EQ(EntryOf(ReadBytes(folder / "real/warm.pal"), PalletRecord::Position(3, 2)), 42);
}

TEST(WritePalletFileTest, ReplacedFileKeepsItsAccessBits) {
    TempFolder folder;
    WriteBytes(folder / "private.pal", DistinctPalette());
    namespace fs = std::filesystem;
    fs::permissions(folder / "private.pal", fs::perms::owner_read | fs::perms::owner_write);

    PalletRecord record;
    ASSERT_TRUE(WritePalletFile(folder / "private.pal", record).ok);
    // The replaced file keeps its owner-only read and write bits (0600).
    EXPECT_EQ(fs::status(folder / "private.pal").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

// Checks a failed save: the error names the file and the reason, the record is kept (with
// the signature the save set), and nothing new is left in the folder.
void ExpectFailedSave(const std::string& path, const std::string& reason,
                      const std::string& folderToCheck) {
    // The folder listing is taken before the save, so any file the save leaves behind shows up as
    // a difference.
    const auto before = FolderEntries(folderToCheck);
    PalletRecord record;
    for (int p = 0; p < PalletRecord::EntryCount; ++p) {
        record.Colors[p] = p + 1;
    }
    const PalletRecord kept = record;

    const auto result = WritePalletFile(path, record);

    EXPECT_FALSE(result.ok) << path;
    EXPECT_EQ(result.error, "Cannot save " + path + ": " + reason);
    EXPECT_EQ(record.Colors, kept.Colors) << "a failed save must not clear the palette";
    // A default record has no valid signature, so a valid one here shows the save set it before it
    // failed.
    EXPECT_TRUE(record.HasValidSignature());
    EXPECT_EQ(FolderEntries(folderToCheck), before) << "no temporary file stays behind";
}

TEST(WritePalletFileTest, SaveToPathThatCannotExistFailsAndKeepsRecord) {
    TempFolder folder;
    WriteBytes(folder / "plain", {'x'});
    std::filesystem::create_directory(folder / "folder.pal");
    ExpectFailedSave(folder / "no-such-folder/warm.pal", "No such file or directory",
                     folder.Path());
    ExpectFailedSave(folder / "plain/warm.pal", "Not a directory", folder.Path());
    ExpectFailedSave(folder / "folder.pal", "Is a directory", folder.Path());
    // A trailing slash on a directory path must give the same "Is a directory" reason as without
    // one.
    ExpectFailedSave(folder / "folder.pal/", "Is a directory", folder.Path());
    // /dev/null exists and can be written, but it is refused because it is not a regular file.
    ExpectFailedSave("/dev/null", "Not a regular file", folder.Path());
    ExpectFailedSave("", "No file name", folder.Path());
    // Saving to the directory path must not have removed or replaced the directory.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "folder.pal"));
}

// A save that fails half way through writing (here: the file size limit, which binds root as
// well) leaves the existing palette byte for byte.
TEST(WritePalletFileTest, SaveFailingMidWriteLeavesOldFileIntact) {
    TempFolder folder;
    const Bytes original = DistinctPalette();
    WriteBytes(folder / "warm.pal", original);
    {
        // The limit of 100 bytes is below the 183 the save needs, and it lasts only for this
        // block.
        FileSizeLimit limit(100);
        ExpectFailedSave(folder / "warm.pal", "File too large", folder.Path());
    }
    EXPECT_EQ(ReadBytes(folder / "warm.pal"), original);
}

TEST(WritePalletFileTest, SaveIntoUnwritableFolderLeavesOldFileIntact) {
    TempFolder folder;
    namespace fs = std::filesystem;
    fs::create_directory(folder / "locked");
    const Bytes original = DistinctPalette();
    WriteBytes(folder / "locked/warm.pal", original);
    // The folder keeps read and search bits but loses its write bit, so no file can be created or
    // renamed inside it.
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const auto before = FolderEntries(folder / "locked");

    const std::string path = folder / "locked/warm.pal";
    EXPECT_TRUE(RunUnprivileged({folder.Path(), folder / "locked", path}, [&] {
        PalletRecord record;
        record.Colors.fill(7);
        const auto result = WritePalletFile(path, record);
        return !result.ok && result.error == "Cannot save " + path + ": Permission denied" &&
               record.Colors[0] == 7;
    })) << "the save fails with the reason and keeps the palette in memory";
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(FolderEntries(folder / "locked"), before) << "no temporary file stays behind";
}

// A file without any write bit is never replaced, by root neither.
TEST(WritePalletFileTest, SaveOverReadOnlyFileFailsAndKeepsIt) {
    TempFolder folder;
    namespace fs = std::filesystem;
    const Bytes original = DistinctPalette();
    WriteBytes(folder / "warm.pal", original);
    // Only the owner read bit remains. Per the comment above, the save must fail even when the
    // test runs as root.
    fs::permissions(folder / "warm.pal", fs::perms::owner_read);

    ExpectFailedSave(folder / "warm.pal", "Permission denied", folder.Path());
    EXPECT_EQ(ReadBytes(folder / "warm.pal"), original);
}

} // namespace
} // namespace korvell
