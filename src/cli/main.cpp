// korvell-code: the command-line companion of Korvell Color Picker. Prints the code value of a
// colour in the picker's notations, the colours of a palette file or the contrast of two
// colours, and converts palettes to and from GIMP palettes and other formats.

#include "cli/arguments.h"
#include "cli/console.h"
#include "cli/contrast.h"
#include "cli/output.h"
#include "cli/pallet_commands.h"
#include "cli/usage.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace korvell::cli;
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto parsed = ParseArguments(arguments);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        PrintError(error->message);
        return kExitUsage;
    }
    const auto& request = std::get<Request>(parsed);
    using Mode = Request::Mode;
    switch (request.mode) {
    case Mode::Help:
        return Emit(UsageText());
    case Mode::Version:
        return Emit(VersionText());
    case Mode::Code:
        return Emit(CodeLine(request.colour, request.format));
    case Mode::All:
        return Emit(AllCodeLines(request.colour));
    case Mode::Palette:
        return RunPrintPallet(request.palettePath);
    case Mode::Export:
        return RunExportPallet(request.palettePath, request.exportFormat);
    case Mode::ImportGpl:
        return RunImportGpl(request.gplPath, request.outputPath);
    case Mode::Contrast:
        return Emit(ContrastReport(request.colour, request.secondColour));
    }
    return kExitFailure;
}
