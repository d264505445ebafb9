#include "palette/paths.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace korvell {

namespace {

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiUpper(x) == AsciiUpper(y);
           });
}

// The name under which `component` exists in `folder`: itself when it exists as written,
// otherwise the first (in byte order, so the choice is stable) entry that differs only in
// letter case; nothing when the folder holds no such entry or cannot be listed.
std::optional<std::string> FindOnDisk(const std::filesystem::path& folder,
                                      const std::string& component) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(folder / component, ec))) {
        return component;
    }
    std::vector<std::string> matches;
    std::filesystem::directory_iterator it(folder, ec);
    const std::filesystem::directory_iterator end;
    while (!ec && it != end) {
        std::string name = it->path().filename().string();
        if (EqualIgnoringCase(name, component)) {
            matches.push_back(std::move(name));
        }
        it.increment(ec);
    }
    if (matches.empty()) {
        return std::nullopt;
    }
    return *std::min_element(matches.begin(), matches.end());
}

} // namespace

std::string AddSlash(std::string_view path) {
    std::string result(path);
    if (result.empty() || result.back() != PathSeparator) {
        result += PathSeparator;
    }
    return result;
}

std::string GetExtension(std::string_view path) {
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    std::string result(path.substr(dot + 1));
    std::transform(result.begin(), result.end(), result.begin(), AsciiUpper);
    return result;
}

std::string WithPictureExtension(std::string_view path, std::string_view extension) {
    std::string wanted(extension);
    std::transform(wanted.begin(), wanted.end(), wanted.begin(), AsciiUpper);
    std::string result(path);
    if (GetExtension(path) != wanted) {
        result += '.';
        result += extension;
    }
    return result;
}

std::string ResolveCaseInsensitive(std::string_view base, std::string_view relative) {
    // An empty base means the current folder; the result then stays relative.
    std::string result = base.empty() ? std::string() : AddSlash(base);
    std::filesystem::path folder =
        base.empty() ? std::filesystem::path(".") : std::filesystem::path(std::string(base));
    bool onDisk = true; // false once a component is missing: nothing below it can be listed
    std::size_t start = 0;
    while (start <= relative.size()) {
        auto end = relative.find(PathSeparator, start);
        const bool last = end == std::string_view::npos;
        if (last) {
            end = relative.size();
        }
        std::string component(relative.substr(start, end - start));
        if (onDisk && !component.empty() && component != "." && component != "..") {
            if (auto found = FindOnDisk(folder, component)) {
                component = std::move(*found);
            } else {
                onDisk = false;
            }
        }
        folder /= component;
        result += component;
        if (last) {
            break;
        }
        result += PathSeparator;
        start = end + 1;
    }
    return result;
}

std::string PalletFolder(std::string_view programFolder) {
    return ResolveCaseInsensitive(programFolder, "pallets/");
}

std::string DefaultPalletPath(std::string_view programFolder) {
    return ResolveCaseInsensitive(programFolder, "Pallets/Windows XP.pal");
}

} // namespace korvell
