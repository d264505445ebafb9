#pragma once

#include "colour/code_notation.h"
#include "colour/colour.h"
#include "palette/pallet_record.h"

#include <string>

namespace korvell::cli {

// The code of the colour in the notation, the thirteen as the main window shows them after a
// refresh, with a line feed.
std::string CodeLine(const RgbTriple& colour, const CodeNotation& notation);

// A line "index<TAB>list text<TAB>code value" for each of the thirteen, then
// "name<TAB>caption<TAB>code" for each CSS notation: the first field is what --format takes.
std::string AllCodeLines(const RgbTriple& colour);

// An entry as the HTML notation writes it; a value outside 0-16777215 (a system colour
// reference or other top-byte data) as 0x and eight uppercase hexadecimal digits.
std::string EntryText(std::int32_t entry);

// The 45 entries, five lines of nine, row by row, separated by single blanks.
std::string PalletLines(const PalletRecord& record);

} // namespace korvell::cli
