#pragma once

#include <string>

namespace korvell::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // a file cannot be read or written
inline constexpr int kExitUsage = 2;   // a wrong command line or malformed input

// "korvell-code: " and the line on standard error.
void PrintError(const std::string& line);

// "korvell-code: note: " and the line on standard error.
void PrintNote(const std::string& line);

// Writes everything to standard output; a full disk or closed pipe is a failure, not success.
int Emit(const std::string& text);

} // namespace korvell::cli
