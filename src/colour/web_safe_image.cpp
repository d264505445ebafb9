#include "colour/web_safe_image.h"

#include "colour/colour.h"

#include <array>

namespace korvell {

namespace {

// The web-safe level of every channel value, once.
const std::array<std::uint8_t, 256>& LevelTable() {
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> levels{};
        for (int value = 0; value < 256; ++value) {
            levels[value] = static_cast<std::uint8_t>(WebSafeLevel(value));
        }
        return levels;
    }();
    return table;
}

inline std::uint32_t Convert(const std::array<std::uint8_t, 256>& levels, std::uint32_t pixel) {
    return (pixel & 0xff000000u) | std::uint32_t{levels[(pixel >> 16) & 0xff]} << 16 |
           std::uint32_t{levels[(pixel >> 8) & 0xff]} << 8 | std::uint32_t{levels[pixel & 0xff]};
}

} // namespace

void ConvertToWebSafe(std::span<std::uint32_t> pixels) {
    const auto& levels = LevelTable();
    for (std::uint32_t& pixel : pixels) {
        pixel = Convert(levels, pixel);
    }
}

std::uint32_t WebSafePixel(std::uint32_t pixel) {
    return Convert(LevelTable(), pixel);
}

} // namespace korvell
