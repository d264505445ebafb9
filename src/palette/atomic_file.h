#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace korvell {

struct AtomicWriteResult {
    bool ok = false;
    std::string reason; // why the file was not written, e.g. "Permission denied"; empty when ok
};

// Replaces the file at `path` with exactly `bytes`, or leaves everything as it was.
//
// The bytes go to a fresh temporary file beside the target, are flushed to the disk, and the
// temporary file is then renamed over the target, so a save that fails half way (a full disk, a
// size limit, a crash) leaves an existing file byte for byte intact and no temporary file behind.
// A temporary file that a killed save left beside the target is removed by the next save of the
// same target, once its process has ended.
// A symbolic link is followed: the file it points to is replaced and the link stays. A replaced
// file keeps its access bits.
//
// Refused without touching anything: an empty path, a path ending in "/", a folder, a device or
// other non-regular file bearing the name, and an existing file that is read-only (no write bit
// at all, which binds root as well, or no write access for this process).
AtomicWriteResult WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace korvell
