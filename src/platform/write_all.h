#pragma once

#include <cerrno>
#include <string_view>
#include <unistd.h>

namespace korvell {

// Writes all of `bytes` to the pipe or file `fd`, carrying on after a signal; stops quietly where
// the reader has gone (the caller has nothing better to do with a half-written message).
inline void WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

} // namespace korvell
