#pragma once

#include <cstdint>

namespace korvell::detail {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// Largest number of hexadecimal digits of a 64-bit value.
inline constexpr int kMaxHexDigits = 16;

// The value of a hexadecimal digit of either case, -1 for any other character.
inline constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Writes the uppercase hexadecimal digits of bits, at least minDigits of them (zeros on the
// left), so that they end just before end; returns where they begin. The room before end must
// hold kMaxHexDigits characters.
inline char* WriteHexDigits(char* end, std::uint64_t bits, int minDigits = 1) {
    char* begin = end;
    int written = 0;
    do {
        *--begin = kHexDigits[bits & 0xF];
        bits >>= 4;
        ++written;
    } while (bits != 0 || written < minDigits);
    return begin;
}

} // namespace korvell::detail
