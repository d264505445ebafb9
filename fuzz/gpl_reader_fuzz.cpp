// A GIMP palette named on the command line may be any text: the reader must accept it or name a
// line, and what it accepts must be colours the palette format can hold.

#include "fuzz_support.h"

#include "cli/gpl_reader.h"

#include <cstdint>
#include <string_view>
#include <variant>

using namespace korvell;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr std::size_t keep = 45;
    const auto result = cli::ReadGpl(text, keep);
    if (const auto* colours = std::get_if<cli::GplColours>(&result)) {
        Check(colours->colours.size() <= keep, "no more colours than asked for");
        Check(colours->total >= static_cast<long>(colours->colours.size()), "total counts all");
        for (const RgbTriple& c : colours->colours) {
            Check(c.red >= 0 && c.red <= 255 && c.green >= 0 && c.green <= 255 && c.blue >= 0 &&
                      c.blue <= 255,
                  "channels 0-255");
        }
    } else {
        const auto& error = std::get<cli::GplError>(result);
        Check(error.line >= 1 && !error.message.empty(), "an error names a line and a reason");
        long lines = 1;
        for (char c : text) {
            lines += c == '\n' ? 1 : 0;
        }
        Check(error.line <= lines, "the line named exists");
    }
    return 0;
}
