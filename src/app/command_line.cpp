/*
 * Turns argv into a CommandLine with QCommandLineParser before any QApplication exists.
 * ReadCommandLine declares the program's options and Qt's own hidden ones, parses, then returns at
 * the first of help, version or a problem. Failing those, it returns a window or pick request with
 * its settings. Every problem goes through Wrong, which adds the program's prefix and a hint to
 * try --help. A --format value is checked by ReadPickFormat, and the screen source falls back to
 * the environment variable.
 */
#include "app/command_line.h"

#include "app/pick_mode.h"
#include "korvell/version.h"
#include "platform/desktop.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

namespace korvell {

namespace {

// argv[0] is kept because the parser takes the first entry as the program's name. The text is
// decoded in the locale's encoding.
QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

// The options every Qt program takes, which Qt reads itself when it starts: accepted here,
// not listed in the help.
void AddQtOptions(QCommandLineParser& parser) {
    // Declared with a value, these take the next argument too, so in "-platform xcb" the "xcb" is
    // not left over as an unexpected positional argument.
    const char* const withValue[] = {
        "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
        "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
        "style",       "stylesheet",         "qmljsdebugger", "dialogs", "fontengine"};
    const char* const alone[] = {"reverse", "widgetcount"};
    for (const char* name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : alone) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Builds a Wrong request whose text is the problem and the help hint, each on its own
// newline-ended line, ready for standard error.
CommandLine Wrong(const QString& problem) {
    CommandLine line;
    line.request = CommandLine::Request::Wrong;
    line.text = "korvell-color-picker: " + problem.toStdString() +
                "\nTry 'korvell-color-picker --help' for more information.\n";
    return line;
}

} // namespace

CommandLine ReadCommandLine(int argc, char** argv) {
    QCommandLineParser parser;
    // Qt's options come with one dash and a whole word (-platform xcb).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Pick colors from the screen, pictures and palettes, and copy their codes.\n"
        "Exit status: 0 the window was closed, or a color picked and copied; 1 the pick was "
        "cancelled; 2 a wrong option, no display or no readable screen; 3 a color picked and "
        "printed but not left on the clipboard."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption screenSource(
        QStringLiteral("screen-source"),
        QStringLiteral("Where the capture reads the screen: x11, portal or auto (default: the "
                       "environment variable %1, else auto).")
            .arg(QLatin1String(kScreenSourceVariable)),
        QStringLiteral("source"));
    const QCommandLineOption pick(
        QStringLiteral("pick"),
        QStringLiteral("Pick one color from anywhere on the screen with a magnifier, print its "
                       "code and copy it to the clipboard; no window opens."));
    const QCommandLineOption format(
        QStringLiteral("format"),
        QStringLiteral("With --pick: the notation of the code, as korvell-code names them: 0-12, "
                       "or hex, rgb, hsl, hwb, lab, lch, oklab or oklch (default 3, #RRGGBB)."),
        QStringLiteral("NOTATION"));
    const QCommandLineOption noCopy(
        QStringLiteral("no-copy"),
        QStringLiteral("With --pick: print the code only, leave the clipboard as it is."));
    parser.addOptions({screenSource, pick, format, noCopy});
    AddQtOptions(parser);

    // parse, unlike process, neither prints nor exits. It returns false on an unknown option or a
    // missing value, and errorText says which.
    if (!parser.parse(Arguments(argc, argv))) {
        return Wrong(parser.errorText());
    }
    CommandLine line;
    // --help-all is looked up by name because addHelpOption returns only the --help option.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        line.request = CommandLine::Request::Help;
        // Qt names the program only once it has started.
        line.text =
            parser.helpText()
                .replace(QLatin1String("<executable_name>"), QLatin1String("korvell-color-picker"))
                .toStdString();
        return line;
    }
    if (parser.isSet(version)) {
        line.request = CommandLine::Request::Version;
        line.text = std::string("korvell-color-picker ") + kVersion + '\n';
        return line;
    }
    // Only the first stray argument is named in the message.
    if (!parser.positionalArguments().isEmpty()) {
        return Wrong(QStringLiteral("unexpected argument '%1'")
                         .arg(parser.positionalArguments().constFirst()));
    }
    line.request = parser.isSet(pick) ? CommandLine::Request::Pick : CommandLine::Request::Window;
    if (line.request == CommandLine::Request::Window) {
        // Without --pick these options would do nothing, so they are refused, with a message such
        // as "--format goes with --pick".
        for (const QCommandLineOption& pickOnly : {format, noCopy}) {
            if (parser.isSet(pickOnly)) {
                return Wrong(
                    QStringLiteral("--%1 goes with --pick").arg(pickOnly.names().constFirst()));
            }
        }
    }
    // Without --format the notation keeps its default of 3.
    if (parser.isSet(format)) {
        QString problem;
        const std::optional<CodeNotation> notation = ReadPickFormat(parser.value(format), problem);
        if (!notation) {
            return Wrong(problem);
        }
        line.notation = *notation;
    }
    line.copy = !parser.isSet(noCopy);
    // value returns an empty text where the option was not given, so these stay empty unless Qt's
    // option was passed.
    line.qtPlatform = parser.value(QStringLiteral("platform"));
    line.qtDisplay = parser.value(QStringLiteral("display"));
    // An explicit --screen-source wins over the environment variable; with neither, the text is
    // empty.
    line.screenSource = parser.isSet(screenSource) ? parser.value(screenSource)
                                                   : qEnvironmentVariable(kScreenSourceVariable);
    return line;
}

} // namespace korvell
