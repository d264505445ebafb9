/*
 * Drives one run of korvell-code. It parses the arguments and prints any notes about the colours.
 * It then dispatches on the requested mode to the function that writes the output and returns that
 * function's exit status.
 */
#include "cli/run_command.h"

#include "cli/arguments.h"
#include "cli/console.h"
#include "cli/contrast.h"
#include "cli/output.h"
#include "cli/pallet_commands.h"
#include "cli/usage.h"

namespace korvell::cli {

int RunKorvellCode(const std::vector<std::string>& arguments) {
    const auto parsed = ParseArguments(arguments);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        PrintError(error->message);
        return kExitUsage;
    }
    const auto& request = std::get<Request>(parsed);
    // Notes go out before the output of every mode, help and version included.
    for (const std::string& note : request.notes) {
        PrintNote(note);
    }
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
    // Reached only when the mode matches none of the cases above.
    return kExitFailure;
}

} // namespace korvell::cli
