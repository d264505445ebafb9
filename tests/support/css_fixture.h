#pragma once

#include "test_paths.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvell::test {

// One line of the CSS reference fixture (tests/data/css/css_colours.tsv, written by
// tools/css_reference/generate_fixture.mjs from the CSS Color 4 reference library): its kind
// ("print", "read", "alpha", "bad", "name") and its other fields.
struct CssFixtureLine {
    std::string kind;
    std::vector<std::string> fields;
};

inline std::vector<CssFixtureLine> CssFixture(const std::string& kind) {
    const std::string path = std::string(kDataDir) + "/css/css_colours.tsv";
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<CssFixtureLine> lines;
    std::string line;
    while (std::getline(file, line)) {
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', start);
            cells.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos) {
                break;
            }
            start = tab + 1;
        }
        if (cells.front() == kind) {
            lines.push_back({cells.front(), {cells.begin() + 1, cells.end()}});
        }
    }
    if (lines.empty()) {
        throw std::runtime_error(path + " has no " + kind + " lines");
    }
    return lines;
}

} // namespace korvell::test
