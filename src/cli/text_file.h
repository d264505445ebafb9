#pragma once

#include <cstddef>
#include <string>

namespace korvell::cli {

struct TextFileResult {
    bool ok = false;
    std::string text;
    std::string error; // "Cannot read PATH: reason" when !ok
};

// The whole file, when it is no longer than `limit` bytes (a longer one fails with "File too
// large", so that a wrong file named by mistake cannot exhaust the memory).
TextFileResult ReadTextFile(const std::string& path, std::size_t limit);

} // namespace korvell::cli
