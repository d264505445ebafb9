#pragma once

#include <string>

namespace korvell {

// The palette dialogs' captions and filter, "description\0pattern\0".
inline const std::string PalletOpenTitle = "Open Pallet";
inline const std::string PalletSaveTitle = "Save Pallet";
inline constexpr char PalletFilterText[] = "Pallet Files (*.pal)\0*.pal\0";
inline const std::string PalletFilter(PalletFilterText, sizeof(PalletFilterText) - 1);
// The extension a palette file name must have, as GetExtension gives it.
inline const std::string PalletExtension = "PAL";

// Messages of the palette commands.
inline constexpr const char* NotPalletFormatText = "This is not a valid Pallet File Format.";
inline constexpr const char* MainPalletNotLoadedText = "This Pallet file could not be loaded.";
inline constexpr const char* EditorPalletNotLoadedText = "This Pallet could not be loaded.";
inline constexpr const char* PalletNotSavedText = "This Pallet could not be saved.";
inline constexpr const char* ResetPalletQuestion =
    "This will clear your current customized Pallet. Are you sure you want to do this?";

} // namespace korvell
