#pragma once

#include "palette/pallet_record.h"

#include <string>

namespace korvell {

// A palette file is exactly this long: "Pal" then 45 little-endian 32-bit values.
inline constexpr int PalletFileSize = 3 + 4 * PalletRecord::EntryCount;

enum class PalletReadStatus {
    Palette,    // signature "Pal": the record holds the file's palette
    NotPalette, // read, but the signature is not "Pal" (the record keeps what was read)
    Unreadable, // the file could not be opened or read; error says why
};

struct PalletReadResult {
    PalletReadStatus status = PalletReadStatus::Unreadable;
    std::string error; // set for Unreadable
};

struct PalletWriteResult {
    bool ok = false;
    std::string error; // names the file and the reason when !ok
};

// Zeroes the record, then reads the first 183 bytes of the file into it (a short file leaves the
// rest 0; later bytes are ignored). A path in an existing folder that names no file reads as an
// empty file: NotPalette.
PalletReadResult ReadPalletFile(const std::string& path, PalletRecord& record);

// Sets the signature to "Pal" and writes exactly 183 bytes atomically (a temporary file beside
// the target renamed over it, so a failed save leaves any existing file untouched). On success the
// record is cleared; on failure it is kept.
PalletWriteResult WritePalletFile(const std::string& path, PalletRecord& record);

} // namespace korvell
