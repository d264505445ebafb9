#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvell::test {

// Runs `check` as a user whom permission bits stop, and tells whether it returned true. Root is
// not stopped by them: as root, the `owned` paths are handed to the unprivileged user nobody
// (so a test's own folders stay reachable and its locks bind their owner) and `check` runs in a
// child process as that user. Anyone else runs `check` here.
inline bool RunUnprivileged(const std::vector<std::filesystem::path>& owned,
                            const std::function<bool()>& check) {
    if (::geteuid() != 0) {
        return check();
    }
    constexpr uid_t kNobody = 65534;
    for (const std::filesystem::path& path : owned) {
        if (::lchown(path.c_str(), kNobody, kNobody) != 0) {
            return false;
        }
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        const bool dropped =
            ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
        ::_exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace korvell::test
