/*
 * Parses the text of a GIMP palette line by line, checking every line and counting colours while
 * keeping only as many as the caller asks for. ReadGpl splits the lines and skips the header,
 * comments and blanks. Each colour line goes through ReadColourLine, which takes three words with
 * NextWord and checks each with ReadChannel. The first error stops the read and returns its line
 * number, so a caller gets either the colours or one message.
 */
#include "cli/gpl_reader.h"

#include "cli/colour_argument.h"

#include <optional>

namespace korvell::cli {

namespace {

bool IsBlank(char c) {
    // Carriage return counts as blank, so the CR of a CR LF line end is trimmed away.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The next blank-separated word of `text`, removed from it.
std::string_view NextWord(std::string_view& text) {
    text = Trim(text);
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) {
        ++end;
    }
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

// Long names are shortened so that a line of binary junk gives a readable message.
std::string Shown(std::string_view word) {
    constexpr std::size_t kLongest = 24;
    // A word of 30 characters shows as its first 24, quoted, then "...".
    return word.size() > kLongest ? Quoted(word.substr(0, kLongest)) + "..." : Quoted(word);
}

// Why a word is not a channel value, or nullopt with `value` set.
std::optional<std::string> ReadChannel(std::string_view word, const char* channel,
                                       std::int16_t& value) {
    if (word.empty()) {
        return std::string("expected red, green and blue (whole numbers 0-255), but ") + channel +
               " is missing";
    }
    if (const auto number = WholeNumber(word, 255)) {
        value = static_cast<std::int16_t>(*number);
        return std::nullopt;
    }
    // A word made only of digits, with or without a leading minus, is a number out of range: "-5"
    // is negative, and "300" or a long run of digits is over 255. A word such as "1.5" or "-" is
    // not a whole number.
    const bool negative = word.front() == '-';
    const std::string_view digits = negative ? word.substr(1) : word;
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos) {
        return std::string(channel) + " " + Shown(word) +
               (negative ? " is negative" : " is over 255") + " (channels are 0-255)";
    }
    return std::string(channel) + " " + Shown(word) + " is not a whole number 0-255";
}

std::optional<std::string> ReadColourLine(std::string_view line, RgbTriple& colour) {
    std::int16_t* values[] = {&colour.red, &colour.green, &colour.blue};
    const char* names[] = {"red", "green", "blue"};
    for (int i = 0; i < 3; ++i) {
        if (auto why = ReadChannel(NextWord(line), names[i], *values[i])) {
            return why;
        }
    }
    return std::nullopt; // the rest of the line is the colour's name
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

std::variant<GplColours, GplError> ReadGpl(std::string_view text, std::size_t keep) {
    GplColours result;
    long number = 0;
    bool headerDone = false; // "Name:" and "Columns:" come before the first colour
    if (StartsWith(text, "\xEF\xBB\xBF")) {
        text.remove_prefix(3); // a byte order mark some editors write
    }
    while (!text.empty() || number == 0) {
        const auto end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (number == 1) {
            if (line != "GIMP Palette") {
                return GplError{1, "not a GIMP palette: the first line must be 'GIMP Palette'"};
            }
            continue;
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Once a colour line has been read, headerDone is set, so a later "Name:" or "Columns:"
        // line is read as colours and fails.
        if (!headerDone && StartsWith(line, "Name:")) {
            continue;
        }
        if (!headerDone && StartsWith(line, "Columns:")) {
            // 8 is the length of "Columns:"; the value only has to be a whole number up to 999999
            // and is not kept.
            if (!WholeNumber(Trim(line.substr(8)), 999999)) {
                return GplError{number, "Columns: needs a whole number"};
            }
            continue;
        }
        RgbTriple colour;
        if (auto why = ReadColourLine(line, colour)) {
            return GplError{number, *why};
        }
        headerDone = true;
        if (result.colours.size() < keep) {
            result.colours.push_back(colour);
        }
        ++result.total;
    }
    return result;
}

} // namespace korvell::cli
