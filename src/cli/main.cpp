// korvell-code: the command-line companion of Korvell Color Picker. Prints the code value of a
// colour in the picker's notations, or the colours of a palette file.

#include "cli/arguments.h"
#include "cli/output.h"
#include "palette/pallet_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

void PrintError(const std::string& line) {
    std::fprintf(stderr, "korvell-code: %s\n", line.c_str());
}

// Writes everything to standard output; a full disk or closed pipe is a failure, not success.
int Emit(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        PrintError(std::string("cannot write the output: ") + std::strerror(errno));
        return kExitFailure;
    }
    return kExitOk;
}

int PrintPallet(const std::string& path) {
    // The palette reader takes a missing file for an empty one; here the user deserves to hear
    // that the file is not there.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) {
        PrintError("Cannot read " + korvell::cli::Printable(path) + ": " + std::strerror(ENOENT));
        return kExitFailure;
    }
    korvell::PalletRecord record;
    const auto result = korvell::ReadPalletFile(path, record);
    switch (result.status) {
    case korvell::PalletReadStatus::Palette:
        return Emit(korvell::cli::PalletLines(record));
    case korvell::PalletReadStatus::NotPalette:
        std::fputs("This Pallet file could not be loaded.\n", stderr);
        return kExitFailure;
    case korvell::PalletReadStatus::Unreadable:
        break;
    }
    PrintError(korvell::cli::Printable(result.error));
    return kExitFailure;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto parsed = korvell::cli::ParseArguments(arguments);
    if (const auto* error = std::get_if<korvell::cli::UsageError>(&parsed)) {
        PrintError(error->message);
        return kExitUsage;
    }
    const auto& request = std::get<korvell::cli::Request>(parsed);
    using Mode = korvell::cli::Request::Mode;
    switch (request.mode) {
    case Mode::Help:
        return Emit(korvell::cli::UsageText());
    case Mode::Code:
        return Emit(korvell::cli::CodeLine(request.colour, request.format));
    case Mode::All:
        return Emit(korvell::cli::AllCodeLines(request.colour));
    case Mode::Palette:
        return PrintPallet(request.palettePath);
    }
    return kExitFailure;
}
