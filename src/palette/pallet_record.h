#pragma once

#include <array>
#include <cstdint>

namespace korvell {

// One palette: a three-character signature ("Pal" when valid, blanks when cleared) and 45
// packed colour values, 9 columns by 5 rows, in position order c + 9 * r.
struct PalletRecord {
    static constexpr int Columns = 9;
    static constexpr int Rows = 5;
    static constexpr int EntryCount = Columns * Rows;

    std::array<char, 3> Signature{' ', ' ', ' '};
    std::array<std::int32_t, EntryCount> Colors{};

    static constexpr int Position(int column, int row) { return column + Columns * row; }
    std::int32_t& At(int column, int row) { return Colors[Position(column, row)]; }
    std::int32_t At(int column, int row) const { return Colors[Position(column, row)]; }

    bool HasValidSignature() const;
    // All entries 0, signature three blanks.
    void Clear();
};

} // namespace korvell
