#include "cli/usage.h"

#include "colour/notations.h"

#include <korvell/version.h>

#include <cstdio>

namespace korvell::cli {

std::string UsageText() {
    std::string text =
        "Usage: korvell-code [--format N | --all] COLOR\n"
        "       korvell-code --palette FILE [--to gpl|css|json|hex]\n"
        "       korvell-code --import-gpl IN.gpl OUT.pal\n"
        "       korvell-code --contrast COLOR COLOR\n"
        "       korvell-code --help | --version\n"
        "\n"
        "Prints the code value of a color as Korvell Color Picker shows it, the\n"
        "colors of a palette file, or the contrast of two colors; converts palettes\n"
        "to and from other programs' formats.\n"
        "\n"
        "COLOR is R,G,B (three whole numbers 0-255), #RRGGBB, or a packed value\n"
        "0-16777215 (red + 256 * green + 65536 * blue).\n"
        "\n"
        "  --format N         print the code value in notation N (default 0)\n"
        "  --all              print every notation: index, name and code value,\n"
        "                     separated by tabs\n"
        "  --palette FILE     print the 45 colors of a palette file as five lines\n"
        "                     of nine\n"
        "  --to FORMAT        with --palette: print the 45 colors row by row, the\n"
        "                     hidden column 9 and row 5 included, as\n"
        "                       gpl   a GIMP palette (GIMP, Inkscape, Krita)\n"
        "                       css   CSS custom properties --korvell-rR-cC\n"
        "                       json  a JSON array of \"#RRGGBB\"\n"
        "                       hex   one #RRGGBB a line\n"
        "  --import-gpl IN.gpl OUT.pal\n"
        "                     write the first 45 colors of a GIMP palette as a\n"
        "                     palette file, row by row; missing ones are black\n"
        "  --contrast COLOR COLOR\n"
        "                     print the WCAG 2 contrast ratio and whether it passes\n"
        "                     AA and AAA for normal and large text\n"
        "  -h, --help         print this help\n"
        "  --version          print the version\n"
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
            "Exit status: 0 on success, 1 when a palette file cannot be read or written,\n"
            "2 for a wrong command line or a malformed GIMP palette.\n";
    return text;
}

std::string VersionText() {
    return std::string("korvell-code ") + kVersion + '\n';
}

} // namespace korvell::cli
