/*
 * Turns one command-line text into an sRGB colour and builds the messages about it.
 * ReadColourArgument picks a route by the first non-blank character: a '#' or a letter goes to the
 * CSS reader, a comma anywhere goes to the R,G,B parser, and anything else goes to the
 * packed-number parser. On failure it returns one line built with Quoted, so control bytes in the
 * argument cannot break the message. WholeNumber is the shared number check, also used by other
 * readers.
 */
#include "cli/colour_argument.h"

#include "colour/css_notations.h"
#include "colour/css_reader.h"

#include <cstdio>

namespace korvell::cli {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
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

std::optional<RgbTriple> ParseChannels(std::string_view text) {
    RgbTriple colour;
    std::int16_t* channels[] = {&colour.red, &colour.green, &colour.blue};
    for (int i = 0; i < 3; ++i) {
        const auto comma = text.find(',');
        // For the first two parts a comma must follow, and for the third none may: "1,2,3,4" fails
        // at the third part, "1,2" at the second.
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

std::optional<RgbTriple> ParsePacked(std::string_view text) {
    const auto value = WholeNumber(text, 0xFFFFFF);
    if (!value) {
        return std::nullopt;
    }
    // The lowest byte is red: 255 gives red 255, 65280 gives green 255 and 16711680 gives blue
    // 255.
    return RgbTriple{static_cast<std::int16_t>(*value & 0xFF),
                     static_cast<std::int16_t>((*value >> 8) & 0xFF),
                     static_cast<std::int16_t>((*value >> 16) & 0xFF)};
}

} // namespace

std::optional<long> WholeNumber(std::string_view text, long limit) {
    if (text.empty()) {
        return std::nullopt;
    }
    long value = 0;
    for (char c : text) {
        // Signs, blanks and decimal points are all rejected, so "-1" and " 5" are not numbers
        // here.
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

std::string Printable(std::string_view text) {
    std::string result;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0x80 and above pass unchanged, so UTF-8 text stays readable; a tab becomes \x09.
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

std::string Quoted(std::string_view text) {
    return "'" + Printable(text) + "'";
}

std::variant<ColourArgument, std::string> ReadColourArgument(std::string_view text) {
    const std::string_view start = Trim(text);
    if (!start.empty() && (start.front() == '#' || IsLetter(start.front()))) {
        auto reading = ReadCssColour(text);
        if (const auto* error = std::get_if<CssColourError>(&reading)) {
            return Quoted(text) + (error->translucent ? " is not opaque: " : " is not a color: ") +
                   Printable(error->reason);
        }
        const auto& css = std::get<CssColourReading>(reading);
        return ColourArgument{css.colour, css.gamutMapped};
    }
    // Any comma makes the text R,G,B, so "12,ab" gets the R,G,B message rather than the general
    // one.
    const bool channels = text.find(',') != std::string_view::npos;
    if (const auto colour = channels ? ParseChannels(text) : ParsePacked(text)) {
        return ColourArgument{*colour, false};
    }
    std::string why;
    if (channels) {
        why = "R,G,B needs three whole numbers 0-255";
    } else if (!text.empty() && (IsDigit(text.front()) || text.front() == '-')) {
        why = "a packed value must be a whole number 0-16777215";
    } else {
        why = "use R,G,B (0-255 each), a packed value 0-16777215 or a CSS color";
    }
    return Quoted(text) + " is not a color: " + why;
}

std::string GamutMappedNote(std::string_view text, const RgbTriple& shown) {
    return Quoted(text) + " lies outside sRGB; it was brought inside by reducing its chroma, to " +
           CssCode(CssNotation::Hex, shown);
}

} // namespace korvell::cli
