/*
 * Finds a zoom option's value by its object name and computes the screen rectangle to capture,
 * centred on the pointer.
 */
#include "ui/capture/capture_geometry.h"

#include "colour/numbers.h"

namespace korvell {

std::optional<std::int16_t> ZoomValueOfOption(std::string_view objectName) {
    for (const ZoomOption& option : kZoomOptions) {
        if (option.objectName == objectName) {
            return option.zoomValue;
        }
    }
    // An unknown name yields no zoom.
    return std::nullopt;
}

std::optional<CaptureRect> CaptureSourceRect(std::int16_t zoomValue, std::int32_t pointerX,
                                             std::int32_t pointerY, int areaWidth, int areaHeight) {
    const double z = zoomValue;
    // The width is areaWidth*z/120 and the height areaHeight*z/200. Example: zoom 60 and area
    // 240x400 give 120x120; pointer (500,300) then gives x=440, y=240.
    const auto width = NearestInt32((1.0 / (120.0 / z)) * areaWidth);
    const auto height = NearestInt32((1.0 / (200.0 / z)) * areaHeight);
    if (!width || !height) {
        return std::nullopt;
    }
    const auto x = NearestInt32(pointerX - *width / 2.0);
    const auto y = NearestInt32(pointerY - *height / 2.0);
    // A failed NearestInt32 conversion for any value yields no rectangle.
    if (!x || !y) {
        return std::nullopt;
    }
    return CaptureRect{*x, *y, *width, *height};
}

} // namespace korvell
