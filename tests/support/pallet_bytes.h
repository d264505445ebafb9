#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvell::test {

// The bytes of a palette file: the three-byte signature ("Pal" in a valid file), then each entry
// as 4 little-endian bytes. The one place the tests write the file format from scratch; the
// window tests take it as a QByteArray (palette_test_support.h).
inline std::vector<unsigned char> PalletBytes(const char* signature,
                                              const std::vector<std::uint32_t>& entries) {
    std::vector<unsigned char> bytes(signature, signature + 3);
    for (std::uint32_t value : entries) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
        }
    }
    return bytes;
}

// "#RRGGBB" of a packed value 0x00BBGGRR.
inline std::string Html(std::uint32_t packed) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (int shift : {0, 8, 16}) {
        const unsigned byte = (packed >> shift) & 0xFF;
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

} // namespace korvell::test
