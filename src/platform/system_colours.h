#pragma once

#include "colour/colour.h"

#include <cstdint>

namespace korvell {

// Classic desktop system colour indexes (the ones the window layouts name by role).
namespace SysColour {
inline constexpr std::uint32_t ScrollBar = 0;
inline constexpr std::uint32_t Background = 1;
inline constexpr std::uint32_t ActiveCaption = 2;
inline constexpr std::uint32_t InactiveCaption = 3;
inline constexpr std::uint32_t Menu = 4;
inline constexpr std::uint32_t Window = 5; // "window background"
inline constexpr std::uint32_t WindowFrame = 6;
inline constexpr std::uint32_t MenuText = 7;
inline constexpr std::uint32_t WindowText = 8;
inline constexpr std::uint32_t CaptionText = 9;
inline constexpr std::uint32_t ActiveBorder = 10;
inline constexpr std::uint32_t InactiveBorder = 11;
inline constexpr std::uint32_t AppWorkspace = 12; // "application workspace", a grey
inline constexpr std::uint32_t Highlight = 13;
inline constexpr std::uint32_t HighlightText = 14;
inline constexpr std::uint32_t ButtonFace = 15;
inline constexpr std::uint32_t ButtonShadow = 16;
inline constexpr std::uint32_t GrayText = 17;
inline constexpr std::uint32_t ButtonText = 18;
inline constexpr std::uint32_t InactiveCaptionText = 19;
inline constexpr std::uint32_t ButtonHighlight = 20;
inline constexpr std::uint32_t DarkShadow3D = 21;
inline constexpr std::uint32_t Light3D = 22;
inline constexpr std::uint32_t InfoText = 23;
inline constexpr std::uint32_t InfoBackground = 24;
// 25 has no colour.
inline constexpr std::uint32_t HotLight = 26;
inline constexpr std::uint32_t GradientActiveCaption = 27;
inline constexpr std::uint32_t GradientInactiveCaption = 28;
inline constexpr std::uint32_t MenuHighlight = 29;
inline constexpr std::uint32_t MenuBar = 30;
inline constexpr std::uint32_t Count = 31;
} // namespace SysColour

// The desktop's current system colours as packed colour values (0x00BBGGRR).
class SystemColours {
public:
    virtual ~SystemColours() = default;
    // The colour of a classic system colour index; an index the desktop does not have gives 0.
    virtual PackedColor Lookup(std::uint32_t index) const = 0;

    // The lookup in the form the pick register's split takes.
    SystemColourLookup AsLookup() const {
        return [this](std::uint32_t index) { return Lookup(index); };
    }
};

} // namespace korvell
