// Reading and saving a 183-byte palette file, against bare POSIX calls on the same bytes:
// open + read + close for the reader, open + write (+ fsync) + close for the writer.
//
//   bench_palette --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "palette/pallet_file.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A temporary folder holding one palette, removed at exit.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvell-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        m_path = pattern;
        korvell::PalletRecord record = Sample();
        if (!korvell::WritePalletFile(Palette(), record).ok) {
            throw std::runtime_error("cannot write the sample palette");
        }
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string Palette() const { return m_path + "/warm.pal"; }
    std::string Plain() const { return m_path + "/plain.bin"; }

    static korvell::PalletRecord Sample() {
        korvell::PalletRecord record;
        for (int p = 0; p < korvell::PalletRecord::EntryCount; ++p) {
            record.Colors[p] = p * 0x030507;
        }
        return record;
    }

private:
    std::string m_path;
};

const BenchFolder& Folder() {
    static const BenchFolder folder;
    return folder;
}

void BM_ReadPalletFile(benchmark::State& state) {
    const std::string path = Folder().Palette();
    korvell::PalletRecord record;
    for (auto _ : state) {
        auto result = korvell::ReadPalletFile(path, record);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_ReadPalletFile)->UseRealTime();

void BM_BaselineOpenReadClose(benchmark::State& state) {
    const std::string path = Folder().Palette();
    std::array<unsigned char, korvell::PalletFileSize> bytes{};
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        benchmark::DoNotOptimize(::read(fd, bytes.data(), bytes.size()));
        ::close(fd);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_BaselineOpenReadClose)->UseRealTime();

void BM_WritePalletFile(benchmark::State& state) {
    const std::string path = Folder().Palette();
    const korvell::PalletRecord sample = BenchFolder::Sample();
    for (auto _ : state) {
        korvell::PalletRecord record = sample; // every save clears the record
        auto result = korvell::WritePalletFile(path, record);
        if (!result.ok) {
            state.SkipWithError(result.error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_WritePalletFile)->UseRealTime();

void PlainWrite(benchmark::State& state, bool sync) {
    const std::string path = Folder().Plain();
    const std::array<unsigned char, korvell::PalletFileSize> bytes{'P', 'a', 'l'};
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        if (sync) {
            ::fsync(fd);
        }
        ::close(fd);
    }
}

// In-place overwrite without fsync: fast, but a crash or full disk can leave a damaged file.
void BM_BaselineOpenWriteClose(benchmark::State& state) {
    PlainWrite(state, false);
}
BENCHMARK(BM_BaselineOpenWriteClose)->UseRealTime();

// In-place overwrite with fsync: the durable cost without the temporary file and rename.
void BM_BaselineOpenWriteFsyncClose(benchmark::State& state) {
    PlainWrite(state, true);
}
BENCHMARK(BM_BaselineOpenWriteFsyncClose)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
