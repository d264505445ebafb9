// Saves that survive a kill: a child process saves palettes and pictures in a loop and is killed
// with SIGKILL at random moments; every target must then hold one whole version byte for byte,
// and the temporary files the kills leave must neither break later saves nor pile up.

#include "pallet_bytes.h"

#include "palette/atomic_file.h"
#include "palette/pallet_file.h"
#include "platform/picture_files.h"
#include "temp_folder.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvell::test {
namespace {

using Bytes = std::vector<unsigned char>;
constexpr int kVersions = 4;

PalletRecord PalletVersion(int version) {
    PalletRecord record;
    for (int p = 0; p < PalletRecord::EntryCount; ++p) {
        record.Colors[p] = (version + 1) * 0x010101 + p; // every entry differs between versions
    }
    return record;
}

Bytes PalletVersionBytes(int version) {
    const PalletRecord record = PalletVersion(version);
    return PalletBytes("Pal",
                       std::vector<std::uint32_t>(record.Colors.begin(), record.Colors.end()));
}

// Pictures of different sizes and colours, large enough that a save takes several writes' time.
QImage PictureVersion(int version) {
    QImage image(300 + 37 * version, 200, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(version * 80, 200, 200));
    return image;
}

Bytes PictureBytes(int version) {
    const QByteArray bytes = EncodeBitmap(PictureVersion(version));
    return Bytes(bytes.begin(), bytes.end());
}

std::vector<std::string> Temporaries(const std::string& folder) {
    std::vector<std::string> names = FolderEntries(folder);
    std::erase_if(names, [](const std::string& name) { return !name.starts_with("."); });
    return names;
}

// Which version the file holds byte for byte; -1 for anything else (a mix, a short file).
int VersionHeld(const std::string& path, const std::array<Bytes, kVersions>& versions) {
    const Bytes held = ReadBytes(path);
    const auto found = std::find(versions.begin(), versions.end(), held);
    return found == versions.end() ? -1 : static_cast<int>(found - versions.begin());
}

[[noreturn]] void SaveForever(const std::string& pallet, const std::string& picture) {
    std::array<QImage, kVersions> pictures;
    for (int v = 0; v < kVersions; ++v) {
        pictures[v] = PictureVersion(v);
    }
    for (int round = 0;; ++round) {
        PalletRecord record = PalletVersion(round % kVersions);
        WritePalletFile(pallet, record);
        SaveBitmapAtomically(pictures[(round + 1) % kVersions], picture);
    }
}

TEST(SaveKillTest, EveryTargetHoldsAWholeVersionAfterEachKill) {
    TempFolder folder;
    const std::string pallet = folder / "Kept.pal";
    const std::string picture = folder / "container.jpg"; // saves put BMP data in any name
    std::array<Bytes, kVersions> palletVersions;
    std::array<Bytes, kVersions> pictureVersions;
    for (int v = 0; v < kVersions; ++v) {
        palletVersions[v] = PalletVersionBytes(v);
        pictureVersions[v] = PictureBytes(v);
    }
    WriteBytes(pallet, palletVersions[0]);
    WriteBytes(picture, pictureVersions[0]);

    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> delayMicroseconds(0, 60000);
    std::array<int, kVersions> palletSeen{};
    std::array<int, kVersions> pictureSeen{};
    std::size_t mostTemporaries = 0;
    constexpr int kKills = 200;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveForever(pallet, picture);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const int palletVersion = VersionHeld(pallet, palletVersions);
        const int pictureVersion = VersionHeld(picture, pictureVersions);
        ASSERT_NE(palletVersion, -1) << "palette mixed or cut after kill " << kill;
        ASSERT_NE(pictureVersion, -1) << "picture mixed or cut after kill " << kill;
        ++palletSeen[palletVersion];
        ++pictureSeen[pictureVersion];
        mostTemporaries = std::max(mostTemporaries, Temporaries(folder.Path()).size());
    }
    // The kills fell at many moments: the targets were caught at several versions.
    EXPECT_GE(std::count_if(palletSeen.begin(), palletSeen.end(), [](int n) { return n > 0; }), 2);
    EXPECT_GE(std::count_if(pictureSeen.begin(), pictureSeen.end(), [](int n) { return n > 0; }),
              2);
    // Each new save clears what the killed ones left: one per target at most, never one a kill.
    EXPECT_LE(mostTemporaries, 2u);

    // Later saves work and leave nothing behind.
    PalletRecord record = PalletVersion(3);
    ASSERT_TRUE(WritePalletFile(pallet, record).ok);
    ASSERT_TRUE(SaveBitmapAtomically(PictureVersion(2), picture).ok);
    EXPECT_EQ(ReadBytes(pallet), palletVersions[3]);
    EXPECT_EQ(ReadBytes(picture), pictureVersions[2]);
    EXPECT_EQ(Temporaries(folder.Path()), std::vector<std::string>{});
}

// A save removes only the temporary files of its own target whose process has ended; another
// process's save in progress and unrelated files stay.
TEST(SaveKillTest, ASaveRemovesOnlyTheTemporariesOfEndedSaves) {
    TempFolder folder;
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) {
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string endedId = std::to_string(ended);
    const std::string runningId = std::to_string(::getppid()); // alive while this test runs

    const struct {
        std::string name;
        bool kept;
    } cases[] = {
        {".Kept.pal.tmp" + endedId + "-0", false},
        {".Kept.pal.tmp" + endedId + "-17", false},
        {".Kept.pal.tmp" + runningId + "-3", true}, // a save in progress elsewhere
        {".Other.pal.tmp" + endedId + "-0", true},  // another target's: its own save clears it
        {".Kept.pal.tmp" + endedId, true},          // not a name the writer makes
        {".Kept.pal.tmpx-1", true},
        {".Kept.pal.tmp" + endedId + "-1-2", true},
        {"Kept.pal.tmp" + endedId + "-0", true},
        {"notes.txt", true},
    };
    for (const auto& c : cases) {
        WriteBytes(folder / c.name, {'x'});
    }
    PalletRecord record = PalletVersion(1);
    ASSERT_TRUE(WritePalletFile(folder / "Kept.pal", record).ok);
    const std::vector<std::string> entries = FolderEntries(folder.Path());
    for (const auto& c : cases) {
        EXPECT_EQ(std::count(entries.begin(), entries.end(), c.name), c.kept ? 1 : 0) << c.name;
    }
    EXPECT_EQ(ReadBytes(folder / "Kept.pal"), PalletVersionBytes(1));
}

} // namespace
} // namespace korvell::test
