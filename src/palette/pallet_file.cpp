#include "palette/pallet_file.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvell {

namespace {

using FileBytes = std::array<unsigned char, PalletFileSize>;

std::string Reason(int error) {
    return std::strerror(error);
}

// The folder part of a path: "." for a bare name, "/" for a name in the root.
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int Get() const { return m_fd; }
    // Closes now and reports the result (a delayed write error can show up only here).
    int Close() {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

// Reads until `size` bytes or the end of the file; the count read, or -1 with errno set.
long ReadFully(int fd, unsigned char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const auto got = ::read(fd, data + done, size - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long>(done);
}

bool WriteFully(int fd, const unsigned char* data, std::size_t size) {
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

void Decode(const FileBytes& bytes, PalletRecord& record) {
    for (int i = 0; i < 3; ++i) {
        record.Signature[i] = static_cast<char>(bytes[i]);
    }
    for (int p = 0; p < PalletRecord::EntryCount; ++p) {
        const unsigned char* b = bytes.data() + 3 + 4 * p;
        const std::uint32_t value = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 |
                                    std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
        record.Colors[p] = static_cast<std::int32_t>(value);
    }
}

FileBytes Encode(const PalletRecord& record) {
    FileBytes bytes{};
    for (int i = 0; i < 3; ++i) {
        bytes[i] = static_cast<unsigned char>(record.Signature[i]);
    }
    for (int p = 0; p < PalletRecord::EntryCount; ++p) {
        const auto value = static_cast<std::uint32_t>(record.Colors[p]);
        unsigned char* b = bytes.data() + 3 + 4 * p;
        b[0] = static_cast<unsigned char>(value);
        b[1] = static_cast<unsigned char>(value >> 8);
        b[2] = static_cast<unsigned char>(value >> 16);
        b[3] = static_cast<unsigned char>(value >> 24);
    }
    return bytes;
}

PalletReadResult ReadFailure(const std::string& path, const std::string& reason) {
    return {PalletReadStatus::Unreadable, "Cannot read " + path + ": " + reason};
}

PalletWriteResult WriteFailure(const std::string& path, const std::string& reason) {
    return {false, "Cannot save " + path + ": " + reason};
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

// Creates a fresh temporary file beside `target`; the descriptor, or -1 with errno set.
int CreateTemporary(const std::string& target, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    // A shortened name keeps the temporary name within the file system's limit (255 bytes).
    const std::string name =
        (slash == std::string::npos ? target : target.substr(slash + 1)).substr(0, 200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + "." + name + ".tmp" + std::to_string(::getpid()) + "-" +
                   std::to_string(counter.fetch_add(1));
        // 0666 lets the umask decide, as for any newly created file.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

void SyncFolder(const std::string& target) {
    const int fd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // best effort: the data itself is already safe
        ::close(fd);
    }
}

} // namespace

PalletReadResult ReadPalletFile(const std::string& path, PalletRecord& record) {
    record.Clear();
    if (path.empty()) {
        return ReadFailure(path, "No file name");
    }
    // Non-blocking open so that a FIFO without a writer cannot hang the caller.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT && IsFolder(FolderOf(path))) {
            return {PalletReadStatus::NotPalette, {}}; // no file: no bytes, no signature
        }
        return ReadFailure(path, Reason(error));
    }
    Descriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return ReadFailure(path, Reason(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        return ReadFailure(path, Reason(EISDIR));
    }
    if (!S_ISREG(info.st_mode)) {
        // A pipe or device is read like a file; only the open had to be non-blocking.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) {
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        }
    }
    FileBytes bytes{};
    if (ReadFully(fd, bytes.data(), bytes.size()) < 0) {
        return ReadFailure(path, Reason(errno));
    }
    Decode(bytes, record); // bytes the file did not have stay 0
    if (!record.HasValidSignature()) {
        return {PalletReadStatus::NotPalette, {}};
    }
    return {PalletReadStatus::Palette, {}};
}

PalletWriteResult WritePalletFile(const std::string& path, PalletRecord& record) {
    record.Signature = {'P', 'a', 'l'};
    if (path.empty()) {
        return WriteFailure(path, "No file name");
    }
    if (path.back() == '/') {
        return WriteFailure(path, Reason(IsFolder(path) ? EISDIR : ENOENT));
    }
    const std::string target = SaveTarget(path);

    // A rename would replace a file the user has made read-only, or a folder or device that
    // happens to bear the name: refuse those up front.
    struct stat info {};
    const bool replacing = ::stat(target.c_str(), &info) == 0;
    if (replacing) {
        if (S_ISDIR(info.st_mode)) {
            return WriteFailure(path, Reason(EISDIR));
        }
        if (!S_ISREG(info.st_mode)) {
            return WriteFailure(path, "Not a regular file");
        }
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            return WriteFailure(path, Reason(errno));
        }
    }

    std::string tempPath;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0) {
        return WriteFailure(path, Reason(errno));
    }
    Descriptor file(fd);
    if (replacing) {
        ::fchmod(fd, info.st_mode & 07777); // the palette keeps the access it had
    }
    const FileBytes bytes = Encode(record);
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
        return WriteFailure(path, Reason(error));
    }
    SyncFolder(target);
    record.Clear();
    return {true, {}};
}

} // namespace korvell
