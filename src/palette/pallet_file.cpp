/*
 * Reads and writes the fixed 183-byte palette file: three signature bytes, then 45 little-endian
 * 32-bit colours. Reading opens without blocking, refuses folders, reads up to that size, and
 * Decode fills the record, whose signature then picks the status. Writing stamps "Pal", Encode
 * lays out the bytes and WriteFileAtomically puts them on disk. Failures on either side name the
 * path along with the reason.
 */
#include "palette/pallet_file.h"
#include "palette/posix_file.h"

#include "palette/atomic_file.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvell {

namespace {

using FileBytes = std::array<std::uint8_t, PalletFileSize>;

std::string Reason(int error) {
    return std::strerror(error);
}

using detail::Descriptor;
using detail::FolderOf;
using detail::IsFolder;

// Reads until `size` bytes or the end of the file; the count read, or -1 with errno set.
long ReadFully(int fd, unsigned char* data, std::size_t size) {
    // Counts the bytes already placed, so a read that a signal interrupted or cut short resumes
    // where it stopped.
    std::size_t done = 0;
    while (done < size) {
        const auto got = ::read(fd, data + done, size - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        // End of file ends the loop early, and the caller treats a short count as success, not an
        // error.
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long>(done);
}

void Decode(const FileBytes& bytes, PalletRecord& record) {
    for (int i = 0; i < 3; ++i) {
        record.Signature[i] = static_cast<char>(bytes[i]);
    }
    for (int p = 0; p < PalletRecord::EntryCount; ++p) {
        // Entry p occupies bytes 3 + 4p to 6 + 4p, so entry 0 starts right after the signature and
        // entry 44 ends at byte 182.
        const unsigned char* b = bytes.data() + 3 + 4 * p;
        // Least significant byte first: bytes 01 00 00 80 give 0x80000001, which the cast turns
        // into the negative value -2147483647.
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

} // namespace

PalletReadResult ReadPalletFile(const std::string& path, PalletRecord& record) {
    // Cleared first, so every failure below returns a blank, zeroed record; a successful read then
    // overwrites the blanks with the file's first three bytes.
    record.Clear();
    if (path.empty()) {
        return ReadFailure(path, "No file name");
    }
    // Non-blocking open so that a FIFO without a writer cannot hang the caller.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // Only a missing file in an existing folder counts as empty; a missing folder is
        // Unreadable.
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
    // Stamped before encoding so the written bytes start with the signature; the record keeps it
    // if the save fails.
    record.Signature = {'P', 'a', 'l'};
    const FileBytes bytes = Encode(record);
    const AtomicWriteResult written = WriteFileAtomically(path, bytes);
    if (!written.ok) {
        return WriteFailure(path, written.reason);
    }
    record.Clear();
    return {true, {}};
}

} // namespace korvell
