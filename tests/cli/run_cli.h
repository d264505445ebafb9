#pragma once

#include "run_program.h"
#include "test_paths.h"

#include <string>
#include <vector>

namespace korvell::test {

using CliRun = ProgramRun;

// Runs korvell-code with the arguments and collects what it writes. With stdoutFile set, its
// standard output goes to that file instead (for example /dev/full).
inline CliRun RunCli(const std::vector<std::string>& arguments,
                     const std::string& stdoutFile = std::string()) {
    return RunProgram(kCliPath, arguments, stdoutFile);
}

} // namespace korvell::test
