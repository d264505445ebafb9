/*
 * Products of 3×3 linear colour maps, constexpr so that conversion matrices can be built and
 * combined at compile time.
 */
#pragma once

#include "colour/css_spaces.h"

#include <array>

namespace korvell {

// A 3×3 matrix of a linear map between colour spaces, by rows.
using Matrix = std::array<Coordinates, 3>;

constexpr Coordinates Times(const Matrix& m, const Coordinates& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// Row i of a times column j of b, summed into a zeroed product; the result applies b first and
// then a, as Adaptation's Inverse(kBradford) × scale × kBradford does.
constexpr Matrix Times(const Matrix& a, const Matrix& b) {
    Matrix product{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k) {
                product[i][j] += a[i][k] * b[k][j];
            }
        }
    }
    return product;
}

} // namespace korvell
