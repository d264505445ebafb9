#include "palette/atomic_file.h"
#include "palette/posix_file.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvell {

namespace {

AtomicWriteResult Failure(int error) {
    return {false, std::strerror(error)};
}

AtomicWriteResult Failure(const char* reason) {
    return {false, reason};
}

using detail::Descriptor;
using detail::FolderOf;
using detail::IsFolder;

bool WriteFully(int fd, const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const auto put = ::write(fd, data + done, size - done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// The file a save replaces: the target itself, or for a symbolic link the file it points to,
// so the link survives the save.
std::string SaveTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            std::string target(resolved);
            std::free(resolved);
            return target;
        }
    }
    return path;
}

// The start of every temporary name for `target` (".NAME.tmp"), in its folder; the full name
// adds the writing process's id and a counter: ".NAME.tmpPID-N".
std::string TemporaryPrefix(const std::string& target) {
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    // A shortened name keeps the temporary name within the file system's limit (255 bytes).
    const std::string name =
        (slash == std::string::npos ? target : target.substr(slash + 1)).substr(0, 200);
    return folder + "." + name + ".tmp";
}

// Creates a fresh temporary file beside `target`; the descriptor, or -1 with errno set.
int CreateTemporary(const std::string& target, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    const std::string prefix = TemporaryPrefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = prefix + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
        // 0666 lets the umask decide, as for any newly created file.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Removes the temporary files of `target` that a save killed half way left behind: those whose
// writing process no longer exists. A save still running in another process keeps its file.
void RemoveStaleTemporaries(const std::string& target) {
    const std::string prefix = TemporaryPrefix(target);
    const auto slash = prefix.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : prefix.substr(0, slash + 1);
    const std::string namePrefix = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (!name.starts_with(namePrefix)) {
            continue;
        }
        // PID "-" N, digits only.
        const std::string_view rest = name.substr(namePrefix.size());
        const auto dash = rest.find('-');
        if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() ||
            rest.find_first_not_of("0123456789-") != std::string_view::npos ||
            rest.find('-', dash + 1) != std::string_view::npos || dash > 9) {
            continue;
        }
        const pid_t pid = static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
        if (pid <= 0 || pid == ::getpid()) {
            continue;
        }
        if (::kill(pid, 0) != 0 && errno == ESRCH) {
            ::unlink((folder + std::string(name)).c_str());
        }
    }
    ::closedir(dir);
}

void SyncFolder(const std::string& target) {
    const int fd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // best effort: the data itself is already safe
        ::close(fd);
    }
}

} // namespace

AtomicWriteResult WriteFileAtomically(const std::string& path,
                                      std::span<const std::uint8_t> bytes) {
    if (path.empty()) {
        return Failure("No file name");
    }
    if (path.back() == '/') {
        return Failure(IsFolder(path) ? EISDIR : ENOENT);
    }
    const std::string target = SaveTarget(path);

    // A rename would replace a file the user has made read-only, or a folder or device that
    // happens to bear the name: refuse those up front. Root passes every access check, so a file
    // without any write bit counts as read-only by its bits alone.
    struct stat info {};
    const bool replacing = ::stat(target.c_str(), &info) == 0;
    if (replacing) {
        if (S_ISDIR(info.st_mode)) {
            return Failure(EISDIR);
        }
        if (!S_ISREG(info.st_mode)) {
            return Failure("Not a regular file");
        }
        if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            return Failure(EACCES);
        }
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            return Failure(errno);
        }
    }

    RemoveStaleTemporaries(target);
    std::string tempPath;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0) {
        return Failure(errno);
    }
    Descriptor file(fd);
    if (replacing) {
        ::fchmod(fd, info.st_mode & 07777); // the file keeps the access it had
    }
    int error = 0;
    if (!WriteFully(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
        error = errno;
    }
    if (file.Close() != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(tempPath.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(tempPath.c_str());
        return Failure(error);
    }
    SyncFolder(target);
    return {true, {}};
}

} // namespace korvell
