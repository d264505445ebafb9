#include "cli/output.h"

#include "colour/notations.h"

#include <cstdio>

namespace korvell::cli {

std::string UsageText() {
    std::string text =
        "Usage: korvell-code [--format N | --all] COLOR\n"
        "       korvell-code --palette FILE\n"
        "\n"
        "Prints the code value of a colour as Korvell Color Picker shows it, or the\n"
        "colours of a palette file.\n"
        "\n"
        "COLOR is R,G,B (three whole numbers 0-255), #RRGGBB, or a packed value\n"
        "0-16777215 (red + 256 * green + 65536 * blue).\n"
        "\n"
        "  --format N      print the code value in notation N (default 0)\n"
        "  --all           print every notation: index, name and code value,\n"
        "                  separated by tabs\n"
        "  --palette FILE  print the 45 colours of a palette file as five lines\n"
        "                  of nine\n"
        "  -h, --help      print this help\n"
        "\n"
        "Notations:\n";
    for (int index = 0; index < NotationCount; ++index) {
        char number[8];
        std::snprintf(number, sizeof number, "%4d  ", index);
        text += number;
        text += NotationListText(index);
        text += '\n';
    }
    text += "\n"
            "Exit status: 0 on success, 1 when a palette file cannot be loaded, 2 for a wrong\n"
            "command line.\n";
    return text;
}

std::string CodeLine(const RgbTriple& colour, int index) {
    const auto sources = SourcesForColour(colour.red, colour.green, colour.blue);
    return BuildNotation(index, sources).value_or(std::string()) + '\n';
}

std::string AllCodeLines(const RgbTriple& colour) {
    const auto sources = SourcesForColour(colour.red, colour.green, colour.blue);
    std::string text;
    for (int index = 0; index < NotationCount; ++index) {
        text += std::to_string(index);
        text += '\t';
        text += NotationListText(index);
        text += '\t';
        text += BuildNotation(index, sources).value_or(std::string());
        text += '\n';
    }
    return text;
}

std::string EntryText(std::int32_t entry) {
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
            text += EntryText(record.At(column, row));
        }
        text += '\n';
    }
    return text;
}

} // namespace korvell::cli
