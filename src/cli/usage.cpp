/*
 * Builds the help and version texts: a fixed usage block, then one line for each numbered notation
 * and one for each CSS notation, both taken from the colour module, then the exit statuses.
 */
#include "cli/usage.h"

#include "colour/css_notations.h"
#include "colour/notations.h"

#include <korvell/version.h>

#include <cstdio>

namespace korvell::cli {

std::string UsageText() {
    std::string text =
        "Usage: korvell-code [--format NOTATION | --all] COLOR\n"
        "       korvell-code --palette FILE [--to gpl|css|json|hex]\n"
        "       korvell-code --import-gpl IN.gpl OUT.pal\n"
        "       korvell-code --contrast COLOR COLOR\n"
        "       korvell-code --help | --version\n"
        "\n"
        "Prints the code value of a color as Korvell Color Picker shows it, the\n"
        "colors of a palette file, or the contrast of two colors; converts palettes\n"
        "to and from other programs' formats.\n"
        "\n"
        "COLOR is R,G,B (three whole numbers 0-255), a packed value 0-16777215\n"
        "(red + 256 * green + 65536 * blue), or any CSS color: #rgb, #rrggbb, a\n"
        "name such as rebeccapurple, rgb(), hsl(), hwb(), lab(), lch(), oklab() or\n"
        "oklch(), rgb() and hsl() also with commas, in any letter case. A color\n"
        "outside sRGB is brought inside as CSS Color 4 does for display (less\n"
        "chroma), with a note on standard error; a color with an alpha other\n"
        "than 1 is refused.\n"
        "\n"
        "  --format NOTATION  print the code value in a notation below, by its\n"
        "                     number or name (default 0)\n"
        "  --all              print every notation: number or name, caption and\n"
        "                     code value, separated by tabs\n"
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
        "Notations (the CSS ones in the modern syntax, with the fewest digits that\n"
        "give every 8-bit color back):\n";
    // The numbered notations come from NotationCount and NotationListText, so this list follows
    // the colour module rather than any number written in the text above.
    for (int index = 0; index < NotationCount; ++index) {
        char number[8];
        // %5d right-aligns the index in five columns and adds two spaces, so index 3 gives "    3
        // "; the eight-byte buffer holds that seven-character prefix and its terminator.
        std::snprintf(number, sizeof number, "%5d  ", index);
        text += number;
        text += NotationListText(index);
        text += '\n';
    }
    for (CssNotation notation : kCssNotations) {
        char name[16];
        // The name is copied into a std::string to get a terminated c_str for %s; %5s right-aligns
        // names of up to five letters under the numbers, and snprintf cuts anything past fifteen
        // characters.
        std::snprintf(name, sizeof name, "%5s  ", std::string(CssNotationName(notation)).c_str());
        text += name;
        text += CssNotationCaption(notation);
        text += '\n';
    }
    // These statuses are only described here; the code that exits with them is elsewhere.
    text += "\n"
            "Exit status: 0 on success, 1 when a palette file cannot be read or written,\n"
            "2 for a wrong command line (a color that cannot be read or is not opaque\n"
            "included) or a malformed GIMP palette.\n";
    return text;
}

// kVersion comes from korvell/version.h, so the printed version follows that header.
std::string VersionText() {
    return std::string("korvell-code ") + kVersion + '\n';
}

} // namespace korvell::cli
