/*
 * Writes messages to standard error behind the program's name and the output to standard output; a
 * short write or a failed flush becomes kExitFailure, with the system's reason on standard error.
 */
#include "cli/console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace korvell::cli {

void PrintError(const std::string& line) {
    std::fprintf(stderr, "korvell-code: %s\n", line.c_str());
}

void PrintNote(const std::string& line) {
    PrintError("note: " + line);
}

int Emit(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        PrintError(std::string("cannot write the output: ") + std::strerror(errno));
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace korvell::cli
