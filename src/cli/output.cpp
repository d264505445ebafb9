/*
 * Formats colours and palette records as the text the commands print: one notation, every notation
 * with the index or name that selects it, or the entries of a palette as a grid.
 */
#include "cli/output.h"

#include "colour/css_notations.h"
#include "colour/notations.h"

#include <cstdio>

namespace korvell::cli {

std::string CodeLine(const RgbTriple& colour, const CodeNotation& notation) {
    return ColourCode(notation, colour) + '\n';
}

std::string AllCodeLines(const RgbTriple& colour) {
    const auto sources = SourcesForColour(colour.red, colour.green, colour.blue);
    std::string text;
    for (int index = 0; index < NotationCount; ++index) {
        text += std::to_string(index);
        text += '\t';
        text += NotationListText(index);
        text += '\t';
        // A notation that gives no value still gets its line, with an empty third field, so line
        // positions match the indexes.
        text += BuildNotation(index, sources).value_or(std::string());
        text += '\n';
    }
    for (CssNotation notation : kCssNotations) {
        text += CssNotationName(notation);
        text += '\t';
        text += CssNotationCaption(notation);
        text += '\t';
        text += CssCode(notation, colour);
        text += '\n';
    }
    return text;
}

std::string EntryText(std::int32_t entry) {
    // Negative values fail the first test, so an entry of 0x80000000 prints as 0x80000000 rather
    // than as a colour.
    if (entry >= 0 && entry <= 0xFFFFFF) {
        return HtmlCode(entry);
    }
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(entry));
    return text;
}

std::string PalletLines(const PalletRecord& record) {
    std::string text;
    for (int row = 0; row < PalletRecord::Rows; ++row) {
        for (int column = 0; column < PalletRecord::Columns; ++column) {
            if (column > 0) {
                text += ' ';
            }
            // At takes the column first, so each printed line holds one row.
            text += EntryText(record.At(column, row));
        }
        text += '\n';
    }
    return text;
}

} // namespace korvell::cli
