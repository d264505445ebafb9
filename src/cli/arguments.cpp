/*
 * Turns the command-line words into one Request or the first UsageError found. ParseArguments
 * first lets InformationMode settle --help and --version over everything else. ReadOptions then
 * gathers every option and positional word into Options without judging how they combine. Finally
 * ParseArguments allows at most one of --palette, --contrast and --import-gpl, and hands the
 * Options to the builder for that action, with ColourRequest as the default. Each builder checks
 * the options that only it cares about before filling in the Request.
 */
#include "cli/arguments.h"

#include "cli/colour_argument.h"
#include "colour/code_notation.h"
#include "palette/paths.h"

#include <optional>

namespace korvell::cli {

namespace {

// A '-' followed by a digit does not start an option, so a word such as "-5" stays positional
// instead of becoming an unknown option.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Everything the options said, before the combination is checked.
struct Options {
    // An empty optional means the option was never given, which is not the same as given with an
    // empty value ("--palette="). PaletteRequest relies on that difference.
    std::optional<std::string> format;
    std::optional<std::string> palette;
    std::optional<std::string> to;
    bool all = false;
    bool contrast = false;
    bool importGpl = false;
    std::vector<std::string> positional;
};

// --help wins over anything else on the line, wherever it stands among the options; --version
// wins over the rest.
std::optional<Request::Mode> InformationMode(const std::vector<std::string>& arguments) {
    // Only --version is remembered here and the scan goes on, so "--version --help" still gives
    // Help.
    std::optional<Request::Mode> mode;
    for (const std::string& argument : arguments) {
        // Words after "--" are positional, so "-- --help" asks for no help.
        if (argument == "--") {
            break;
        }
        if (argument == "-h" || argument == "--help") {
            return Request::Mode::Help;
        }
        if (argument == "--version") {
            mode = Request::Mode::Version;
        }
    }
    return mode;
}

std::optional<UsageError> ReadOptions(const std::vector<std::string>& arguments, Options& options) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" is too short to be an option and stays positional. Once "--" has been seen,
        // every word is positional, including a second "--".
        const bool isOption = !optionsEnded && argument.size() > 1 && argument.front() == '-' &&
                              !IsDigit(argument[1]);
        if (!isOption) {
            options.positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--all" || argument == "--contrast" || argument == "--import-gpl") {
            bool& flag = argument == "--all"        ? options.all
                         : argument == "--contrast" ? options.contrast
                                                    : options.importGpl;
            flag = true;
            continue;
        }
        std::optional<std::string>* slot = nullptr;
        std::string name;
        // A candidate matches only exactly or when followed by "=". "--formatx" therefore matches
        // nothing and is reported as an unknown option.
        for (auto [candidate, target] :
             {std::pair{"--format", &options.format}, std::pair{"--palette", &options.palette},
              std::pair{"--to", &options.to}}) {
            const std::string prefix = std::string(candidate) + "=";
            if (argument == candidate || argument.starts_with(prefix)) {
                slot = target;
                name = candidate;
            }
        }
        if (slot == nullptr) {
            return UsageError{"unknown option " + Quoted(argument) + " (see --help)"};
        }
        std::string value;
        // A word longer than the name is the "name=value" form, and the substr skips the '='. For
        // "--to=css", name has 4 characters and value is "css". Otherwise the next word is taken
        // whatever it is, so "--to --all" sets --to to "--all".
        if (argument.size() > name.size()) {
            value = argument.substr(name.size() + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            return UsageError{name + " needs a value"};
        }
        // The repeat check comes after the value is read, so "--to a --to b" fails on the second.
        // A value already given as empty still counts as given.
        if (*slot) {
            return UsageError{name + " is given more than once"};
        }
        *slot = value;
    }
    return std::nullopt;
}

std::variant<Request, UsageError> PaletteRequest(const Options& options) {
    if (options.format || options.all) {
        return UsageError{"--palette cannot be combined with --format or --all"};
    }
    if (!options.positional.empty()) {
        return UsageError{"--palette takes no color, but " + Quoted(options.positional.front()) +
                          " was given"};
    }
    // Only reached when --palette was given, so the dereference has a value. This check rejects
    // just the empty name.
    if (options.palette->empty()) {
        return UsageError{"--palette needs a file name"};
    }
    Request request;
    request.palettePath = *options.palette;
    request.mode = Request::Mode::Palette;
    if (options.to) {
        // A --to without --palette was already refused in ParseArguments, so --to always lands
        // here.
        const auto format = ExportFormatNamed(*options.to);
        if (!format) {
            return UsageError{"--to needs gpl, css, json or hex, not " + Quoted(*options.to)};
        }
        request.mode = Request::Mode::Export;
        request.exportFormat = *format;
    }
    return request;
}

// Reads a colour argument into `colour`, adding a note to the request when it was brought into
// sRGB; the usage error when it is not a colour.
std::optional<UsageError> ReadColour(const std::string& text, RgbTriple& colour, Request& request) {
    // The result holds either an error message or the colour that was read.
    auto argument = ReadColourArgument(text);
    if (auto* message = std::get_if<std::string>(&argument)) {
        return UsageError{std::move(*message)};
    }
    const auto& read = std::get<ColourArgument>(argument);
    colour = read.colour;
    if (read.gamutMapped) {
        request.notes.push_back(GamutMappedNote(text, read.colour));
    }
    return std::nullopt;
}

std::variant<Request, UsageError> ContrastRequest(const Options& options) {
    if (options.positional.size() != 2) {
        return UsageError{"--contrast needs exactly two colors (see --help)"};
    }
    Request request;
    request.mode = Request::Mode::Contrast;
    // The two positional words fill colour and then secondColour in order. The first one that is
    // not a colour decides the error.
    RgbTriple* slots[] = {&request.colour, &request.secondColour};
    for (int i = 0; i < 2; ++i) {
        if (auto error = ReadColour(options.positional[i], *slots[i], request)) {
            return *error;
        }
    }
    return request;
}

std::variant<Request, UsageError> ImportRequest(const Options& options) {
    if (options.positional.size() != 2 || options.positional[0].empty() ||
        options.positional[1].empty()) {
        return UsageError{"--import-gpl needs a GIMP palette to read and a .pal file to write"};
    }
    const std::string& output = options.positional[1];
    // The editor's palettes end in .pal; refusing other names also keeps swapped arguments
    // from replacing the GIMP palette itself.
    if (GetExtension(output) != "PAL") {
        return UsageError{"the palette file to write must end in .pal, not " + Quoted(output)};
    }
    Request request;
    request.mode = Request::Mode::ImportGpl;
    request.gplPath = options.positional[0];
    request.outputPath = output;
    return request;
}

std::variant<Request, UsageError> ColourRequest(const Options& options) {
    Request request;
    // This is checked before the positional words, so it wins over "no color given".
    if (options.format && options.all) {
        return UsageError{"--format and --all cannot be combined"};
    }
    if (options.format) {
        const auto notation = CodeNotationNamed(*options.format);
        if (!notation) {
            return UsageError{"--format needs a notation: " + CodeNotationChoices() + ", not " +
                              Quoted(*options.format)};
        }
        request.format = *notation;
    }
    const auto& positional = options.positional;
    if (positional.empty()) {
        return UsageError{"no color given (see --help)"};
    }
    if (positional.size() > 1) {
        return UsageError{"one color only, but " + Quoted(positional[1]) + " follows " +
                          Quoted(positional[0])};
    }
    if (auto error = ReadColour(positional.front(), request.colour, request)) {
        return *error;
    }
    // The mode is set last, after the colour has been read successfully.
    request.mode = options.all ? Request::Mode::All : Request::Mode::Code;
    return request;
}

} // namespace

std::variant<Request, UsageError> ParseArguments(const std::vector<std::string>& arguments) {
    if (const auto mode = InformationMode(arguments)) {
        Request request;
        request.mode = *mode;
        return request;
    }
    Options options;
    if (auto error = ReadOptions(arguments, options)) {
        return *error;
    }

    // The actions are listed in a fixed order, not command-line order. "--import-gpl --palette x"
    // therefore reports "--palette and --import-gpl cannot be combined".
    std::vector<std::string> actions;
    if (options.palette) {
        actions.push_back("--palette");
    }
    if (options.contrast) {
        actions.push_back("--contrast");
    }
    if (options.importGpl) {
        actions.push_back("--import-gpl");
    }
    if (actions.size() > 1) {
        return UsageError{actions[0] + " and " + actions[1] + " cannot be combined"};
    }
    // Checked before dispatch, so every builder except PaletteRequest can ignore --to.
    if (options.to && !options.palette) {
        return UsageError{"--to needs --palette FILE"};
    }
    if (options.palette) {
        return PaletteRequest(options);
    }
    // Either flag puts exactly one entry in actions, since a second would have failed above, so
    // actions[0] names the action the user gave.
    if ((options.contrast || options.importGpl) && (options.format || options.all)) {
        return UsageError{actions[0] + " cannot be combined with --format or --all"};
    }
    if (options.contrast) {
        return ContrastRequest(options);
    }
    if (options.importGpl) {
        return ImportRequest(options);
    }
    return ColourRequest(options);
}

} // namespace korvell::cli
