// A palette file may come from anywhere: the reader must take any bytes, keep exactly the first
// 183 of them (the rest 0), and tell a palette from anything else by its signature alone.

#include "fuzz_support.h"

#include "palette/pallet_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

using namespace korvell;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = fuzz::ScratchFolder() + "/input.pal";
    fuzz::WriteWholeFile(path, data, size);

    PalletRecord record;
    record.Colors.fill(-1); // the reader must clear what the record held
    const PalletReadResult result = ReadPalletFile(path, record);
    Check(result.status != PalletReadStatus::Unreadable, "a regular file is always readable");

    std::array<std::uint8_t, PalletFileSize> expected{};
    std::memcpy(expected.data(), data, std::min<std::size_t>(size, expected.size()));
    const bool isPalette = expected[0] == 'P' && expected[1] == 'a' && expected[2] == 'l';
    Check((result.status == PalletReadStatus::Palette) == isPalette, "the signature decides");
    for (int p = 0; p < PalletRecord::EntryCount; ++p) {
        std::uint32_t value = 0;
        std::memcpy(&value, expected.data() + 3 + 4 * p, 4); // little-endian machine
        Check(static_cast<std::uint32_t>(record.Colors[p]) == value, "entries read as stored");
    }

    return 0;
}
