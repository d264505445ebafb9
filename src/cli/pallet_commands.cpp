#include "cli/pallet_commands.h"

#include "cli/colour_argument.h"
#include "cli/console.h"
#include "cli/gpl_reader.h"
#include "cli/output.h"
#include "cli/text_file.h"
#include "palette/pallet_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace korvell::cli {

namespace {

// GIMP palettes of the largest common sizes are well under a megabyte.
constexpr std::size_t kLargestGpl = 64 * 1024 * 1024;

// Reads a palette file for printing or export; kExitOk with the record filled, or the status
// after telling the user why not.
int LoadPallet(const std::string& path, PalletRecord& record) {
    // The palette reader takes a missing file for an empty one; here the user deserves to hear
    // that the file is not there.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) {
        PrintError("Cannot read " + Printable(path) + ": " + std::strerror(ENOENT));
        return kExitFailure;
    }
    const auto result = ReadPalletFile(path, record);
    switch (result.status) {
    case PalletReadStatus::Palette:
        return kExitOk;
    case PalletReadStatus::NotPalette:
        std::fputs("This Pallet file could not be loaded.\n", stderr);
        return kExitFailure;
    case PalletReadStatus::Unreadable:
        break;
    }
    PrintError(Printable(result.error));
    return kExitFailure;
}

} // namespace

int RunPrintPallet(const std::string& path) {
    PalletRecord record;
    if (const int status = LoadPallet(path, record); status != kExitOk) {
        return status;
    }
    return Emit(PalletLines(record));
}

int RunExportPallet(const std::string& path, ExportFormat format) {
    PalletRecord record;
    if (const int status = LoadPallet(path, record); status != kExitOk) {
        return status;
    }
    const ExportResult result = ExportPallet(record, format, PalletName(path));
    for (const std::string& note : result.notes) {
        PrintNote(note);
    }
    return Emit(result.text);
}

int RunImportGpl(const std::string& gplPath, const std::string& outputPath) {
    const TextFileResult file = ReadTextFile(gplPath, kLargestGpl);
    if (!file.ok) {
        PrintError(file.error);
        return kExitFailure;
    }
    const auto read = ReadGpl(file.text, PalletRecord::EntryCount);
    if (const auto* error = std::get_if<GplError>(&read)) {
        PrintError(Printable(gplPath) + ":" + std::to_string(error->line) + ": " + error->message);
        return kExitUsage;
    }
    const auto& gpl = std::get<GplColours>(read);
    if (gpl.total > PalletRecord::EntryCount) {
        PrintNote(Printable(gplPath) + " holds " + std::to_string(gpl.total) +
                  " colors; only the first " + std::to_string(PalletRecord::EntryCount) +
                  " are taken");
    }

    PalletRecord record; // entries the GIMP palette does not fill stay black
    for (std::size_t p = 0; p < gpl.colours.size(); ++p) {
        const RgbTriple& colour = gpl.colours[p];
        record.Colors[p] = ComposeColor(colour.red, colour.green, colour.blue);
    }
    const auto written = WritePalletFile(outputPath, record);
    if (!written.ok) {
        PrintError(Printable(written.error));
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace korvell::cli
