#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvell {

// The drawing area of the capture container, in pixels.
inline constexpr int kCaptureAreaWidth = 708;
inline constexpr int kCaptureAreaHeight = 132;

// The zoom value the window starts with (although "100%" is the option shown selected).
inline constexpr std::int16_t kStartZoomValue = 100;

// The zoom options and the value each one sets. The captions are labels only: "100%" sets
// the same value as "150%", and the enlargement follows from CaptureSourceRect.
struct ZoomOption {
    std::string_view objectName;
    std::int16_t zoomValue;
};
inline constexpr std::array<ZoomOption, 9> kZoomOptions{{
    {"Option1", 20},
    {"Option2", 30},
    {"Option3", 40},
    {"Option4", 50},
    {"Option5", 100},
    {"Option6", 120},
    {"Option7", 140},
    {"Option8", 140},
    {"Option11", 300},
}};

// The value a zoom option sets; nullopt for a name that is not a zoom option.
std::optional<std::int16_t> ZoomValueOfOption(std::string_view objectName);

// A rectangle of screen pixels.
struct CaptureRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const CaptureRect&, const CaptureRect&) = default;
};

// The screen rectangle one capture step copies into a drawing area of areaWidth x areaHeight
// around the pointer (pointerX, pointerY), for the zoom value z, in double precision with
// nearest (halves to even):
//   width = nearest((1 / (120 / z)) * areaWidth), height = nearest((1 / (200 / z)) * areaHeight),
//   x = nearest(pointerX - width / 2), y = nearest(pointerY - height / 2).
// The rectangle is neither moved nor clipped at the screen's edges. nullopt on overflow.
std::optional<CaptureRect> CaptureSourceRect(std::int16_t zoomValue, std::int32_t pointerX,
                                             std::int32_t pointerY,
                                             int areaWidth = kCaptureAreaWidth,
                                             int areaHeight = kCaptureAreaHeight);

} // namespace korvell
