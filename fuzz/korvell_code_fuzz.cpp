// korvell-code's whole argument handling, in-process: the input is a command line, its arguments
// separated by NUL bytes. Any command line must end in an exit status 0, 1 or 2 with no crash.
// The program runs in a scratch folder that holds a palette and a GIMP palette, so that file
// commands find something to read; arguments naming anything outside that folder are skipped,
// so a run can never read or replace the machine's files.

#include "fuzz_support.h"

#include "cli/console.h"
#include "cli/run_command.h"

#include <cstdint>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace korvell;
using fuzz::Check;

namespace {

void WriteText(const std::string& path, const std::string& text) {
    fuzz::WriteWholeFile(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string& folder = fuzz::ScratchFolder();
    std::string pallet = "Pal";
    pallet.resize(183, '\x7f');
    WriteText(folder + "/a.pal", pallet);
    WriteText(folder + "/b.gpl", "GIMP Palette\nName: b\nColumns: 3\n#\n0 0 0 black\n"
                                 "255 128 1\tx\n12 34 56\n");
    if (::chdir(folder.c_str()) != 0) {
        return 1;
    }
    // The output itself is not checked here; only that writing it never fails the program.
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            arguments.emplace_back();
        } else {
            arguments.back().push_back(static_cast<char>(data[i]));
        }
    }
    if (arguments.size() > 16) {
        return -1; // longer command lines add nothing; keep them out of the corpus
    }
    for (const std::string& argument : arguments) {
        if (argument.find('/') != std::string::npos || argument.find("..") != std::string::npos) {
            return -1;
        }
    }
    const int status = cli::RunKorvellCode(arguments);
    Check(status == cli::kExitOk || status == cli::kExitFailure || status == cli::kExitUsage,
          "the exit status is 0, 1 or 2");
    return 0;
}
