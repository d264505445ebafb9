#pragma once

#include <cstdint>
#include <span>

namespace korvell {

// Converts every pixel of a 32-bit 0xAARRGGBB buffer (the layout of a Qt RGB32 or ARGB32 image)
// to web-safe colours in place: each of red, green and blue becomes its WebSafeLevel, the top
// byte is kept. This is the result of taking each pixel through the pick register
// (PickedColor, SplitColor) and writing back ComposeColor of the three levels, computed through
// a table of the 256 channel values.
void ConvertToWebSafe(std::span<std::uint32_t> pixels);

// The same for one pixel.
std::uint32_t WebSafePixel(std::uint32_t pixel);

} // namespace korvell
