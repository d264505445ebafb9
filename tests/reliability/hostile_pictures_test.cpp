// Damaged and hostile pictures loaded into the main window's container through its load command:
// each leaves the container as it was or shows a picture, quickly and within bounded memory.

#include "hostile_pictures.h"

#include "../ui/form1_fixture.h"

#include "platform/picture_files.h"
#include "ui/widgets/picture_surface.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

namespace korvell::test {
namespace {

// The process's resident memory now and at its peak since the last reset, in MiB.
long StatusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field)) {
            return std::stol(line.substr(std::string(field).size())) / 1024;
        }
    }
    return -1;
}

// CPU time this thread has used, in milliseconds. A load's own work is what a bomb or a hang
// inflates; wall time on a machine shared with other jobs also counts their turns.
double ThreadCpuMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Starts a new peak: the kernel's high-water mark of resident memory restarts from now.
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

class HostilePictureTest : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        Open();
    }
    PictureSurface* Container() const { return Surface("p1"); }
    void LoadThroughButton(const std::string& path) {
        services.runner.ConfirmFile(QString::fromStdString(path));
        qobject_cast<QAbstractButton*>(Find<QWidget>(QStringLiteral("chameleonButton2")))->click();
    }
};

TEST_F(HostilePictureTest, EachLeavesTheContainerOrShowsAPictureQuicklyInBoundedMemory) {
    QLoggingCategory::setFilterRules("qt.gui.imageio.*=false"); // the decoders' complaints
    const std::vector<HostilePicture> set = MakeHostilePictures(200, 0x5EED13);
    ASSERT_GT(set.size(), 200u);
    TempFolder folder;
    for (const HostilePicture& picture : set) {
        WriteBytes(folder / picture.name, picture.bytes);
    }

    ResetPeakMemory();
    const long idleMiB = StatusMiB("VmRSS:");
    int shown = 0;
    qint64 slowestWall = 0;
    double slowestCpu = 0;
    long highestRise = 0;
    for (const HostilePicture& picture : set) {
        const QImage before = Container()->Image();
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = ThreadCpuMilliseconds();
        LoadThroughButton(folder / picture.name);
        const double cpu = ThreadCpuMilliseconds() - cpuStart;
        slowestWall = std::max(slowestWall, timer.elapsed());
        slowestCpu = std::max(slowestCpu, cpu);
        const QImage after = Container()->Image();
        if (after != before) {
            // A picture is shown: no more of it than the container's drawing area.
            const QImage background = Container()->BackgroundPicture();
            ASSERT_FALSE(background.isNull()) << picture.name;
            EXPECT_LE(background.width(), kContainerPictureSize.width()) << picture.name;
            EXPECT_LE(background.height(), kContainerPictureSize.height()) << picture.name;
            ++shown;
        }
        EXPECT_LT(cpu, 1000) << picture.name << " took " << cpu << " ms";
        const long peakMiB = StatusMiB("VmHWM:");
        highestRise = std::max(highestRise, peakMiB - idleMiB);
        EXPECT_LE(peakMiB - idleMiB, 300)
            << picture.name << " peaked at " << peakMiB << " MiB, idle " << idleMiB << " MiB";
        ResetPeakMemory();
    }
    RecordProperty("slowest_load_wall_ms", static_cast<int>(slowestWall));
    RecordProperty("slowest_load_cpu_ms", static_cast<int>(slowestCpu));
    RecordProperty("highest_memory_rise_mib", static_cast<int>(highestRise));
    std::printf("%zu pictures, %d shown; slowest load %lld ms (%.0f ms CPU); memory rise at most "
                "%ld MiB\n",
                set.size(), shown, static_cast<long long>(slowestWall), slowestCpu, highestRise);
    // Damage leaves many pictures readable: the set exercises the decoders, not only refusals.
    EXPECT_GT(shown, 20);
    EXPECT_TRUE(services.messages.shown.empty());
    EXPECT_TRUE(services.runner.ScriptUsedUp());
}

// Pictures that must be decoded whole are bounded more tightly than those decoded only as far as
// the container shows; each bomb of the set is on its expected side of the bound.
TEST(HostilePictureBoundsTest, WholeDecodesStopAtSixteenMebipixels) {
    const struct {
        const char* name;
        bool loads;
    } cases[] = {
        {"bomb-png-4096x4096.png", true},    {"bomb-png-4097x4096.png", false},
        {"bomb-png-32768x1.png", true},      {"bomb-gif-screen-4096.gif", true},
        {"bomb-gif-screen-4097.gif", false}, {"bomb-gif-screen-8000.gif", false},
        {"bomb-progressive-4096.jpg", true}, {"bomb-progressive-9000.jpg", false},
        {"bomb-baseline-9000.jpg", true}, // only its top-left part is decoded
    };
    QLoggingCategory::setFilterRules("qt.gui.imageio.*=false");
    const std::vector<HostilePicture> set = MakeHostilePictures(0, 1);
    TempFolder folder;
    for (const auto& c : cases) {
        const auto found = std::find_if(set.begin(), set.end(),
                                        [&](const HostilePicture& p) { return p.name == c.name; });
        ASSERT_NE(found, set.end()) << c.name;
        WriteBytes(folder / c.name, found->bytes);
        const auto picture = LoadContainerPicture(QString::fromStdString(folder / c.name));
        EXPECT_EQ(picture.has_value(), c.loads) << c.name;
        if (picture) {
            EXPECT_LE(picture->width(), kContainerPictureSize.width()) << c.name;
            EXPECT_LE(picture->height(), kContainerPictureSize.height()) << c.name;
        }
    }
}

// The same seed always gives the same files, so a failure names a file that can be made again.
TEST(HostilePictureSetTest, IsTheSameForTheSameSeed) {
    const auto first = MakeHostilePictures(40, 7);
    const auto second = MakeHostilePictures(40, 7);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].name, second[i].name);
        EXPECT_EQ(first[i].bytes, second[i].bytes) << first[i].name;
    }
}

} // namespace
} // namespace korvell::test
