#pragma once

#include <string>
#include <vector>

namespace korvell::cli {

// Runs korvell-code for the arguments after the program name and returns its exit status;
// output goes to standard output, messages to standard error. main() is this call alone, so the
// whole argument handling can also be driven in-process.
int RunKorvellCode(const std::vector<std::string>& arguments);

} // namespace korvell::cli
