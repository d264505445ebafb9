#pragma once

#include "palette/pallet_record.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvell::cli {

// The formats a palette can be written in for other programs.
enum class ExportFormat {
    Gpl,  // GIMP palette, read by GIMP, Inkscape and Krita
    Css,  // custom properties on :root
    Json, // an array of "#RRGGBB"
    Hex,  // one #RRGGBB a line
};

// "gpl", "css", "json" or "hex"; nullopt for anything else.
std::optional<ExportFormat> ExportFormatNamed(std::string_view name);

// The palette's name for other programs: the file name without its folder and extension.
std::string PalletName(std::string_view path);

// How a cell is called in exported files: "Row 1, Column 9 (hidden)", counting from 1.
std::string CellName(int position);

struct ExportResult {
    std::string text;
    // One line for each entry that is not a plain colour 0-16777215 (a system colour reference
    // or other top-byte data): the other programs get its low three bytes.
    std::vector<std::string> notes;
};

// The 45 entries in the grid's order, row by row, the hidden column 9 and row 5 included.
ExportResult ExportPallet(const PalletRecord& record, ExportFormat format, std::string_view name);

} // namespace korvell::cli
