/*
 * Tests the palette path helpers. AddSlash appends a separator when one is missing. GetExtension
 * returns the upper-cased text after the last dot anywhere in the path, folders included, and the
 * save command uses it to decide whether to append ".pal". WithPictureExtension applies the same
 * rule to picture saves. ResolveCaseInsensitive, PalletFolder and DefaultPalletPath match folder
 * and file names on disk regardless of letter case and keep any part not found as written.
 */
#include "palette/paths.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace korvell {
namespace {

using test::TempFolder;
using test::WriteBytes;

// An empty path becomes "/" rather than staying empty.
TEST(AddSlashTest, AppendsSeparatorUnlessPresent) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"", "/"},
        {"/", "/"},
        {"/opt/korvell", "/opt/korvell/"},
        {"/opt/korvell/", "/opt/korvell/"},
        {"relative", "relative/"},
        {"a b.c", "a b.c/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddSlash(c.path), c.expected) << '"' << c.path << '"';
    }
}

// The last dot is searched across the whole path, so a dot in a folder name yields text that still
// contains a slash, as in "FILES/WARM".
TEST(GetExtensionTest, UpperCasedTextAfterLastDotOfWholePath) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/home/ann/Pallets/Warm.pal", "PAL"},
        {"Warm.Pal", "PAL"},
        {"warm.PAL", "PAL"},
        {"/home/my.files/warm", "FILES/WARM"}, // the folder part counts too
        {"warm.", ""},
        {"warm", ""},
        {"", ""},
        {"Warm.pal.bak", "BAK"},
        {"warm.txt", "TXT"},
        {".pal", "PAL"},
        {"photo.jpeg", "JPEG"},
        {"a.b-c_9", "B-C_9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetExtension(c.path), c.expected) << '"' << c.path << '"';
    }
}

// The save command's naming rule, built on GetExtension: ".pal" is appended unless the path
// already ends in it, in any letter case.
TEST(GetExtensionTest, DecidesWhetherSaveAppendsPal) {
    const struct {
        const char* chosen;
        const char* saved;
    } cases[] = {
        {"Warm", "Warm.pal"},
        {"Warm.Pal", "Warm.Pal"},
        {"Warm.pal.bak", "Warm.pal.bak.pal"},
        {"/home/a.b/warm", "/home/a.b/warm.pal"},
    };
    for (const auto& c : cases) {
        const std::string path = c.chosen;
        // Because GetExtension reads only the text after the last dot, "Warm.pal.bak" gives BAK
        // and gets ".pal" appended. A dotted folder with a dotless file name gives text containing
        // a slash, which never equals PAL.
        EXPECT_EQ(GetExtension(path) == "PAL" ? path : path + ".pal", c.saved);
    }
}

// The picture saves' naming rule: the command's extension in lower case is appended unless the
// text after the last "." of the whole path is already that extension in some letter case.
TEST(WithPictureExtensionTest, AppendsExtensionUnlessPathEndsInIt) {
    const struct {
        const char* chosen;
        const char* extension;
        const char* saved;
    } cases[] = {
        {"photo", "jpg", "photo.jpg"},
        {"photo", "bmp", "photo.bmp"},
        {"photo.jpg", "jpg", "photo.jpg"},
        {"photo.JPG", "jpg", "photo.JPG"},
        {"photo.Bmp", "bmp", "photo.Bmp"},
        {"photo.jpeg", "jpg", "photo.jpeg.jpg"},
        {"photo.jpg", "bmp", "photo.jpg.bmp"},
        {"photo.", "jpg", "photo..jpg"},
        {"/home/my.pictures/photo", "jpg", "/home/my.pictures/photo.jpg"},
        {"/home/my.jpg/photo", "jpg", "/home/my.jpg/photo.jpg"}, // "JPG/PHOTO" is no match
        {".jpg", "jpg", ".jpg"},
        {"", "bmp", ".bmp"},
    };
    for (const auto& c : cases) {
        // "photo.jpeg" gets ".jpg" appended because JPEG is not JPG. An empty path becomes just
        // ".bmp", and ".jpg" is left as it is because the text after its dot already matches.
        EXPECT_EQ(WithPictureExtension(c.chosen, c.extension), c.saved) << '"' << c.chosen << '"';
    }
}

TEST(ResolveCaseInsensitiveTest, FindsFolderAndFileWhateverTheirCase) {
    TempFolder program;
    std::filesystem::create_directory(program / "Pallets");
    WriteBytes(program / "Pallets/Windows XP.pal", {'P', 'a', 'l'});

    // PalletFolder returns the folder as spelled on disk, ending in a slash.
    EXPECT_EQ(PalletFolder(program.Path()), program / "Pallets/");
    EXPECT_EQ(DefaultPalletPath(program.Path()), program / "Pallets/Windows XP.pal");
    // A program path that already ends in a slash gives the same result, with no doubled
    // separator.
    EXPECT_EQ(PalletFolder(program.Path() + "/"), program / "Pallets/");
    EXPECT_EQ(ResolveCaseInsensitive(program.Path(), "PALLETS/windows xp.PAL"),
              program / "Pallets/Windows XP.pal");
}

TEST(ResolveCaseInsensitiveTest, DiskSpellingDiffersFromProgramSpelling) {
    TempFolder program;
    std::filesystem::create_directory(program / "PALLETS");
    WriteBytes(program / "PALLETS/windows xp.PAL", {'P', 'a', 'l'});

    EXPECT_EQ(PalletFolder(program.Path()), program / "PALLETS/");
    EXPECT_EQ(DefaultPalletPath(program.Path()), program / "PALLETS/windows xp.PAL");
}

TEST(ResolveCaseInsensitiveTest, MissingPartsAreKeptAsWritten) {
    TempFolder program;
    // When nothing exists on disk, PalletFolder spells the folder "pallets/" while
    // DefaultPalletPath spells it "Pallets/". Each keeps its own spelling as written.
    EXPECT_EQ(PalletFolder(program.Path()), program / "pallets/");
    EXPECT_EQ(DefaultPalletPath(program.Path()), program / "Pallets/Windows XP.pal");

    std::filesystem::create_directory(program / "pallets");
    // Once a folder exists in any case, DefaultPalletPath takes the disk's spelling for that part;
    // the missing file part keeps "Windows XP.pal".
    EXPECT_EQ(DefaultPalletPath(program.Path()), program / "pallets/Windows XP.pal");
}

TEST(ResolveCaseInsensitiveTest, ExactSpellingWinsOverOtherCases) {
    TempFolder program;
    std::filesystem::create_directory(program / "PALLETS");
    std::filesystem::create_directory(program / "pallets");
    EXPECT_EQ(PalletFolder(program.Path()), program / "pallets/");
    // PalletFolder's own spelling "pallets" exists exactly, so it is chosen over "PALLETS". A
    // request for "Pallets", which matches neither exactly, resolves here to "PALLETS".
    EXPECT_EQ(ResolveCaseInsensitive(program.Path(), "Pallets"), program / "PALLETS");
}

TEST(ResolveCaseInsensitiveTest, UnlistableBaseKeepsPathAsWritten) {
    TempFolder program;
    WriteBytes(program / "file", {'x'});
    // When the base is a file or does not exist, it cannot be listed. The rest of the path is then
    // appended as written, trailing slash included.
    EXPECT_EQ(ResolveCaseInsensitive(program / "file", "pallets/"), program / "file/pallets/");
    EXPECT_EQ(ResolveCaseInsensitive(program / "absent", "Pallets/x.pal"),
              program / "absent/Pallets/x.pal");
}

} // namespace
} // namespace korvell
