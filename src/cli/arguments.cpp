#include "cli/arguments.h"

#include "colour/notations.h"

#include <cstdio>

namespace korvell::cli {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigit(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// A whole number made of decimal digits only, no more than `limit`.
std::optional<long> WholeNumber(std::string_view text, long limit) {
    if (text.empty()) {
        return std::nullopt;
    }
    long value = 0;
    for (char c : text) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        if (value > limit) {
            return std::nullopt; // also keeps long digit strings from overflowing
        }
    }
    return value;
}

std::optional<RgbTriple> ParseChannels(std::string_view text) {
    RgbTriple colour;
    std::int16_t* channels[] = {&colour.red, &colour.green, &colour.blue};
    for (int i = 0; i < 3; ++i) {
        const auto comma = text.find(',');
        if ((i < 2) == (comma == std::string_view::npos)) {
            return std::nullopt; // not exactly three parts
        }
        const auto value = WholeNumber(Trim(text.substr(0, comma)), 255);
        if (!value) {
            return std::nullopt;
        }
        *channels[i] = static_cast<std::int16_t>(*value);
        text = i < 2 ? text.substr(comma + 1) : std::string_view();
    }
    return colour;
}

std::optional<RgbTriple> ParseHtml(std::string_view digits) {
    if (digits.size() != 6) {
        return std::nullopt;
    }
    int values[3];
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(digits[2 * i]);
        const int low = HexDigit(digits[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        values[i] = 16 * high + low;
    }
    return RgbTriple{static_cast<std::int16_t>(values[0]), static_cast<std::int16_t>(values[1]),
                     static_cast<std::int16_t>(values[2])};
}

std::optional<RgbTriple> ParsePacked(std::string_view text) {
    const auto value = WholeNumber(text, 0xFFFFFF);
    if (!value) {
        return std::nullopt;
    }
    return RgbTriple{static_cast<std::int16_t>(*value & 0xFF),
                     static_cast<std::int16_t>((*value >> 8) & 0xFF),
                     static_cast<std::int16_t>((*value >> 16) & 0xFF)};
}

std::string Quoted(std::string_view text) {
    return "'" + Printable(text) + "'";
}

UsageError NotAColour(std::string_view text) {
    std::string why;
    if (text.find(',') != std::string_view::npos) {
        why = "R,G,B needs three whole numbers 0-255";
    } else if (!text.empty() && text.front() == '#') {
        why = "#RRGGBB needs six hexadecimal digits";
    } else if (!text.empty() && (IsDigit(text.front()) || text.front() == '-')) {
        why = "a packed value must be a whole number 0-16777215";
    } else {
        why = "use R,G,B (0-255 each), #RRGGBB or a packed value 0-16777215";
    }
    return {Quoted(text) + " is not a colour: " + why};
}

} // namespace

std::string Printable(std::string_view text) {
    std::string result;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            result += escaped;
        } else {
            result += c;
        }
    }
    return result;
}

std::optional<RgbTriple> ParseColour(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        return ParseHtml(text.substr(1));
    }
    if (text.find(',') != std::string_view::npos) {
        return ParseChannels(text);
    }
    return ParsePacked(text);
}

std::variant<Request, UsageError> ParseArguments(const std::vector<std::string>& arguments) {
    Request request;
    std::optional<std::string> format;
    std::optional<std::string> palette;
    bool all = false;
    std::vector<std::string> positional;
    bool optionsEnded = false;

    // Help wins over anything else on the line, wherever it stands among the options.
    for (const std::string& argument : arguments) {
        if (argument == "--") {
            break;
        }
        if (argument == "-h" || argument == "--help") {
            request.mode = Request::Mode::Help;
            return request;
        }
    }

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool isOption = !optionsEnded && argument.size() > 1 && argument.front() == '-' &&
                              !IsDigit(argument[1]);
        if (!isOption) {
            positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--all") {
            all = true;
        } else if (argument == "--format" || argument == "--palette" ||
                   argument.starts_with("--format=") || argument.starts_with("--palette=")) {
            const bool isFormat = argument.starts_with("--format");
            const std::string name = isFormat ? "--format" : "--palette";
            std::string value;
            if (argument.size() > name.size()) {
                value = argument.substr(name.size() + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                return UsageError{name + " needs a value"};
            }
            auto& slot = isFormat ? format : palette;
            if (slot) {
                return UsageError{name + " is given more than once"};
            }
            slot = value;
        } else {
            return UsageError{"unknown option " + Quoted(argument) + " (see --help)"};
        }
    }

    if (palette) {
        if (format || all) {
            return UsageError{"--palette cannot be combined with --format or --all"};
        }
        if (!positional.empty()) {
            return UsageError{"--palette takes no colour, but " + Quoted(positional.front()) +
                              " was given"};
        }
        if (palette->empty()) {
            return UsageError{"--palette needs a file name"};
        }
        request.mode = Request::Mode::Palette;
        request.palettePath = *palette;
        return request;
    }
    if (format && all) {
        return UsageError{"--format and --all cannot be combined"};
    }
    if (format) {
        const auto index = WholeNumber(*format, NotationCount - 1);
        if (!index) {
            return UsageError{"--format needs a notation number 0-" +
                              std::to_string(NotationCount - 1) + ", not " + Quoted(*format)};
        }
        request.format = static_cast<int>(*index);
    }
    if (positional.empty()) {
        return UsageError{"no colour given (see --help)"};
    }
    if (positional.size() > 1) {
        return UsageError{"one colour only, but " + Quoted(positional[1]) + " follows " +
                          Quoted(positional[0])};
    }
    const auto colour = ParseColour(positional.front());
    if (!colour) {
        return NotAColour(positional.front());
    }
    request.colour = *colour;
    request.mode = all ? Request::Mode::All : Request::Mode::Code;
    return request;
}

} // namespace korvell::cli
