#pragma once

#include "colour/colour.h"
#include "palette/pallet_record.h"

#include <string>

namespace korvell::cli {

// The code value of notation `index` (0-12) as the main window shows it after a refresh, with
// a line feed.
std::string CodeLine(const RgbTriple& colour, int index);

// Thirteen lines "index<TAB>list text<TAB>code value".
std::string AllCodeLines(const RgbTriple& colour);

// An entry as the HTML notation writes it; a value outside 0-16777215 (a system colour
// reference or other top-byte data) as 0x and eight uppercase hexadecimal digits.
std::string EntryText(std::int32_t entry);

// The 45 entries, five lines of nine, row by row, separated by single blanks.
std::string PalletLines(const PalletRecord& record);

} // namespace korvell::cli
