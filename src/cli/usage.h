#pragma once

#include <string>

namespace korvell::cli {

// The usage text printed by --help.
std::string UsageText();

// "korvell-code 2.0.0" and a line feed, printed by --version.
std::string VersionText();

} // namespace korvell::cli
