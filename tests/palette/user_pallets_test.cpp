/*
 * Tests where the palette dialogs look for palettes. The fixture builds a program folder holding
 * two palettes, with different extension case, and one text file, plus a separate home folder
 * whose user palette folder is not created in advance. PalletFolderForUser keeps the program's
 * folder when it is writable. When it is not, the function creates the user folder, copies the
 * .pal files into it on first creation only and returns it. If the user folder cannot be made, or
 * its path is empty, the program's folder is returned.
 */
#include "palette/user_pallets.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace korvell {
namespace {

namespace fs = std::filesystem;
using test::FolderEntries;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// A program folder with two shipped palettes and a file that is not one.
class UserPalletsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(program / "Pallets");
        // The last byte of each file differs, so copies can be told apart by content.
        WriteBytes(program / "Pallets/Windows XP.pal", {'P', 'a', 'l', 1});
        WriteBytes(program / "Pallets/Warm.PAL", {'P', 'a', 'l', 2});
        // The text file is not a palette and must not be copied into the user folder.
        WriteBytes(program / "Pallets/readme.txt", {'x'});
    }
    // The installed case: the system's folder, unwritable even for root.
    void MakeShippedReadOnly() {
        // Read and search bits for everyone and no write bit at all.
        fs::permissions(program / "Pallets", fs::perms::owner_read | fs::perms::owner_exec |
                                                 fs::perms::group_read | fs::perms::group_exec |
                                                 fs::perms::others_read | fs::perms::others_exec);
    }

    TempFolder program;
    TempFolder home;
    // The path sits under the home temporary folder, and the fixture does not create it.
    const std::string user = home / "korvell-color-picker/Pallets";
};

TEST_F(UserPalletsTest, AWritableFolderBesideTheProgramIsUsedAsItIs) {
    EXPECT_EQ(PalletFolderForUser(program.Path(), user), program / "Pallets/");
    EXPECT_FALSE(fs::exists(user));
}

TEST_F(UserPalletsTest, AnInstalledProgramGetsAUserFolderWithTheShippedPalettes) {
    MakeShippedReadOnly();
    EXPECT_EQ(PalletFolderForUser(program.Path(), user), user + "/");
    // Both palettes are copied whatever their extension case, and readme.txt is left out.
    EXPECT_EQ(FolderEntries(user), (std::vector<std::string>{"Warm.PAL", "Windows XP.pal"}));
    EXPECT_EQ(ReadBytes(user + "/Warm.PAL"), (std::vector<unsigned char>{'P', 'a', 'l', 2}));
}

TEST_F(UserPalletsTest, TheUserFolderIsFilledOnlyWhenItIsCreated) {
    MakeShippedReadOnly();
    PalletFolderForUser(program.Path(), user);
    // The user changes one palette and deletes the other; the next start keeps both choices.
    WriteBytes(user + "/Warm.PAL", {'P', 'a', 'l', 9});
    fs::remove(user + "/Windows XP.pal");

    // The folder already exists, so nothing is copied again: the edited file keeps its new byte
    // and the deleted file stays gone.
    EXPECT_EQ(PalletFolderForUser(program.Path(), user), user + "/");
    EXPECT_EQ(FolderEntries(user), (std::vector<std::string>{"Warm.PAL"}));
    EXPECT_EQ(ReadBytes(user + "/Warm.PAL"), (std::vector<unsigned char>{'P', 'a', 'l', 9}));
}

TEST_F(UserPalletsTest, WithoutAUsableUserFolderTheDialogsStillOpenBesideTheProgram) {
    MakeShippedReadOnly();
    // A plain file in place of the parent folder stops the user folder from being created.
    WriteBytes(home / "korvell-color-picker", {'x'}); // a file where the folder would go
    EXPECT_EQ(PalletFolderForUser(program.Path(), user), program / "Pallets/");
    // An empty user path also falls back to the program's folder.
    EXPECT_EQ(PalletFolderForUser(program.Path(), ""), program / "Pallets/");
}

} // namespace
} // namespace korvell
