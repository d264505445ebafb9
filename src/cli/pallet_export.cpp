/*
 * Writes a palette record as GIMP palette, CSS, JSON or plain hex text. ExportPallet builds the
 * text from Header, then one Line for each entry in record order, then Footer, so each format only
 * says what goes before the entries, with each entry and after them. Entries are cut to their low
 * three bytes before formatting, and each entry that changes this way adds a note rather than
 * stopping the export.
 */
#include "cli/pallet_export.h"

#include "cli/colour_argument.h"
#include "colour/notations.h"

#include <cstdio>

namespace korvell::cli {

namespace {

bool IsHidden(int column, int row) {
    // The grids are 8 cells by 4: column 9 and row 5 are held in the file but never shown.
    return column == PalletRecord::Columns - 1 || row == PalletRecord::Rows - 1;
}

std::string GplLine(PackedColor colour, int position) {
    char numbers[32];
    // Red is the lowest byte; %3d right-aligns each channel in three places, and a tab separates
    // the numbers from the cell name.
    std::snprintf(numbers, sizeof numbers, "%3d %3d %3d\t", colour & 0xFF, (colour >> 8) & 0xFF,
                  (colour >> 16) & 0xFF);
    return numbers + CellName(position) + '\n';
}

std::string CssLine(PackedColor colour, int position) {
    const int column = position % PalletRecord::Columns;
    const int row = position / PalletRecord::Columns;
    // With nine columns, position 10 is row 2, column 2, giving "--korvell-r2-c2".
    return "  --korvell-r" + std::to_string(row + 1) + "-c" + std::to_string(column + 1) + ": " +
           HtmlCode(colour) + ";\n";
}

std::string Header(ExportFormat format, std::string_view name) {
    switch (format) {
    case ExportFormat::Gpl:
        // The name goes through Printable, so a control byte in the file name cannot add lines to
        // the header.
        return "GIMP Palette\nName: " + Printable(name) +
               "\nColumns: 9\n# Korvell Color Picker palette: 5 rows of 9, row by row\n";
    case ExportFormat::Css:
        return ":root {\n";
    case ExportFormat::Json:
        return "[\n";
    case ExportFormat::Hex:
        break;
    }
    return {};
}

std::string Line(ExportFormat format, PackedColor colour, int position) {
    switch (format) {
    case ExportFormat::Gpl:
        return GplLine(colour, position);
    case ExportFormat::Css:
        return CssLine(colour, position);
    case ExportFormat::Json:
        // Only the last entry lacks a comma, which keeps the array valid JSON.
        return "  \"" + HtmlCode(colour) +
               (position + 1 < PalletRecord::EntryCount ? "\",\n" : "\"\n");
    case ExportFormat::Hex:
        return HtmlCode(colour) + '\n';
    }
    return {};
}

std::string Footer(ExportFormat format) {
    switch (format) {
    case ExportFormat::Css:
        return "}\n";
    case ExportFormat::Json:
        return "]\n";
    case ExportFormat::Gpl:
    case ExportFormat::Hex:
        break;
    }
    return {};
}

} // namespace

std::optional<ExportFormat> ExportFormatNamed(std::string_view name) {
    if (name == "gpl") {
        return ExportFormat::Gpl;
    }
    if (name == "css") {
        return ExportFormat::Css;
    }
    if (name == "json") {
        return ExportFormat::Json;
    }
    if (name == "hex") {
        return ExportFormat::Hex;
    }
    return std::nullopt;
}

std::string PalletName(std::string_view path) {
    const auto slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    // The test dot > 0 keeps a name such as ".colours" whole; "a/b.tar.gz" gives "b.tar", and
    // "dir/" gives "Untitled".
    if (dot != std::string_view::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    return name.empty() ? std::string("Untitled") : std::string(name);
}

std::string CellName(int position) {
    const int column = position % PalletRecord::Columns;
    const int row = position / PalletRecord::Columns;
    return "Row " + std::to_string(row + 1) + ", Column " + std::to_string(column + 1) +
           (IsHidden(column, row) ? " (hidden)" : "");
}

ExportResult ExportPallet(const PalletRecord& record, ExportFormat format, std::string_view name) {
    ExportResult result;
    result.text = Header(format, name);
    for (int p = 0; p < PalletRecord::EntryCount; ++p) {
        const PackedColor entry = record.Colors[p];
        const PackedColor colour = entry & 0xFFFFFF;
        // An entry of 0x01FF0000 is written as 0xFF0000 and adds a note that names the cell and
        // the full value.
        if (entry != colour) {
            char value[16];
            std::snprintf(value, sizeof value, "0x%08X", static_cast<unsigned>(entry));
            result.notes.push_back(CellName(p) + " holds " + value +
                                   ", not a plain color; written as " + HtmlCode(colour));
        }
        result.text += Line(format, colour, p);
    }
    result.text += Footer(format);
    return result;
}

} // namespace korvell::cli
