// korvell-code: the command-line companion of Korvell Color Picker. Prints the code value of a
// colour in the picker's notations, the colours of a palette file or the contrast of two
// colours, and converts palettes to and from GIMP palettes and other formats.

#include "cli/run_command.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return korvell::cli::RunKorvellCode(arguments);
}
