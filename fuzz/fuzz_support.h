#pragma once

// Helpers shared by the fuzz targets: a private scratch folder, whole-file writes, and a check
// that stops the run with a message when an invariant breaks (libFuzzer then keeps the input).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace korvell::fuzz {

// A folder of this process's own, made once under TMPDIR, else in memory (/dev/shm: a truncating
// rewrite on a disk file system costs milliseconds, a hundred times the reader under test), else
// /tmp; left for the system's cleaning, as a crashing run must keep the file that crashed it.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string root = base != nullptr && *base != '\0'  ? base
                           : ::access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                             : "/tmp";
        std::string pattern = root + "/korvell-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        return pattern;
    }();
    return folder;
}

// Replaces the file's contents with the bytes (plain write: the file is the fuzzer's own).
inline void WriteWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror(path.c_str());
        std::abort();
    }
    std::size_t done = 0;
    while (done < size) {
        const auto put = ::write(fd, data + done, size - done);
        if (put <= 0) {
            std::perror(path.c_str());
            std::abort();
        }
        done += static_cast<std::size_t>(put);
    }
    ::close(fd);
}

inline void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace korvell::fuzz
