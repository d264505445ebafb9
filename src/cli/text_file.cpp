/*
 * Reads a whole file into a string through POSIX open and read, in 64 KiB chunks, and returns an
 * error result instead once the text would pass the caller's limit or a call fails.
 */
#include "cli/text_file.h"

#include "cli/colour_argument.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace korvell::cli {

namespace {

TextFileResult Failure(const std::string& path, int error) {
    return {false, {}, "Cannot read " + Printable(path) + ": " + std::strerror(error)};
}

} // namespace

TextFileResult ReadTextFile(const std::string& path, std::size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return Failure(path, errno);
    }
    TextFileResult result{true, {}, {}};
    char buffer[65536];
    for (;;) {
        const auto got = ::read(fd, buffer, sizeof buffer);
        // A read broken off by a signal is simply retried.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            result = Failure(path, errno);
            break;
        }
        if (got == 0) {
            break;
        }
        // Checked before appending, so the text never exceeds limit: with limit 100 and 90 bytes
        // held, a 20-byte read fails even if the file ends right there.
        if (result.text.size() + static_cast<std::size_t>(got) > limit) {
            result = Failure(path, EFBIG);
            break;
        }
        result.text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return result;
}

} // namespace korvell::cli
