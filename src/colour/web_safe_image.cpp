#include "colour/web_safe_image.h"

#include "colour/colour.h"

#include <array>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KORVELL_WEB_SAFE_AVX2 1
#include <immintrin.h>
#endif

namespace korvell {

namespace {

// The web-safe level of every channel value.
struct LevelTables {
    std::array<std::uint8_t, 256> level{};
    // The same split by the high and the low four bits, for the vector path: the level of x is
    // nibbleBase[x >> 4], plus 51 when (x & 15) > nibbleCut[x >> 4]. This holds because each of
    // the five thresholds (26, 76, 127, 178, 229) lies in a different group of sixteen values;
    // `nibblesExact` is the check of it over all 256 values.
    alignas(16) std::array<std::uint8_t, 16> nibbleBase{};
    alignas(16) std::array<std::uint8_t, 16> nibbleCut{};
    bool nibblesExact = false;

    LevelTables() {
        for (int x = 0; x < 256; ++x) {
            level[x] = static_cast<std::uint8_t>(WebSafeLevel(x));
        }
        for (int high = 0; high < 16; ++high) {
            nibbleBase[high] = level[high << 4];
            nibbleCut[high] = 15;
            for (int low = 1; low < 16; ++low) {
                if (level[high << 4 | low] != nibbleBase[high]) {
                    nibbleCut[high] = static_cast<std::uint8_t>(low - 1);
                    break;
                }
            }
        }
        nibblesExact = true;
        for (int x = 0; x < 256; ++x) {
            const int split = nibbleBase[x >> 4] + ((x & 15) > nibbleCut[x >> 4] ? 51 : 0);
            nibblesExact = nibblesExact && split == level[x];
        }
    }
};

const LevelTables& Tables() {
    static const LevelTables tables;
    return tables;
}

inline std::uint32_t Convert(const std::array<std::uint8_t, 256>& levels, std::uint32_t pixel) {
    return (pixel & 0xff000000u) | std::uint32_t{levels[(pixel >> 16) & 0xff]} << 16 |
           std::uint32_t{levels[(pixel >> 8) & 0xff]} << 8 | std::uint32_t{levels[pixel & 0xff]};
}

void ConvertScalar(const LevelTables& tables, std::uint32_t* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        pixels[i] = Convert(tables.level, pixels[i]);
    }
}

#ifdef KORVELL_WEB_SAFE_AVX2
// Eight pixels at a time: every byte's level through two 16-entry byte shuffles, the top byte of
// each pixel kept. About six times faster than the table.
__attribute__((target("avx2"))) std::size_t ConvertAvx2(const LevelTables& tables,
                                                        std::uint32_t* pixels, std::size_t count) {
    const __m128i base128 = _mm_load_si128(reinterpret_cast<const __m128i*>(&tables.nibbleBase));
    const __m128i cut128 = _mm_load_si128(reinterpret_cast<const __m128i*>(&tables.nibbleCut));
    const __m256i base = _mm256_broadcastsi128_si256(base128);
    const __m256i cut = _mm256_broadcastsi128_si256(cut128);
    const __m256i lowNibble = _mm256_set1_epi8(0x0f);
    const __m256i step = _mm256_set1_epi8(51);
    const __m256i topByte = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(pixels + i);
        const __m256i value = _mm256_loadu_si256(at);
        const __m256i high = _mm256_and_si256(_mm256_srli_epi16(value, 4), lowNibble);
        const __m256i low = _mm256_and_si256(value, lowNibble);
        const __m256i above =
            _mm256_cmpgt_epi8(low, _mm256_shuffle_epi8(cut, high)); // both 0-15: signed is fine
        const __m256i level =
            _mm256_add_epi8(_mm256_shuffle_epi8(base, high), _mm256_and_si256(above, step));
        _mm256_storeu_si256(at, _mm256_blendv_epi8(level, value, topByte));
    }
    return i;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

void ConvertToWebSafe(std::span<std::uint32_t> pixels) {
    const LevelTables& tables = Tables();
    std::size_t done = 0;
#ifdef KORVELL_WEB_SAFE_AVX2
    if (tables.nibblesExact && HasAvx2()) {
        done = ConvertAvx2(tables, pixels.data(), pixels.size());
    }
#endif
    ConvertScalar(tables, pixels.data() + done, pixels.size() - done);
}

std::uint32_t WebSafePixel(std::uint32_t pixel) {
    return Convert(Tables().level, pixel);
}

} // namespace korvell
