#include "app/pick_mode.h"
#include "app/real_services.h"
#include "korvell/version.h"
#include "platform/desktop.h"
#include "platform/fonts.h"
#include "shell/splash.h"
#include "shell/window_icons.h"
#include "ui/app_state.h"
#include "ui/main_window/form1.h"

#include <QApplication>
#include <QCommandLineParser>

// Composition root: every real desktop service is built once (RealServices) and handed to the
// windows; the windows create none of their own.
int main(int argc, char** argv) {
    // A pick from anywhere on the screen starts no window of its own: no splash, no main window.
    if (korvell::WantsPickMode(argc, argv)) {
        return korvell::RunPickMode(argc, argv);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvell-color-picker"));
    // No application display name: Qt would add it to every caption the desktop shows
    // ("Korvell Color Picker: Colorpedia — Korvell Color Picker"); each window names itself.
    QApplication::setApplicationVersion(QString::fromLatin1(korvell::kVersion));
    // Task switchers and docks match the windows to the desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.korvell.ColorPicker"));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral(
        "Pick colors from the screen, pictures and palettes, and copy their codes."));
    options.addHelpOption();
    options.addVersionOption();
    // Which screen the capture copies from; tests force one, the desktop decides otherwise.
    const QCommandLineOption screenSourceOption(
        QStringLiteral("screen-source"),
        QStringLiteral("Where the capture reads the screen: x11, portal or auto (default: the "
                       "environment variable %1, else auto).")
            .arg(QLatin1String(korvell::kScreenSourceVariable)),
        QStringLiteral("source"));
    options.addOption(screenSourceOption);
    // Answered by RunPickMode; listed here for --help.
    options.addOption(
        {QStringLiteral("pick"),
         QStringLiteral("Pick one color from anywhere on the screen with a magnifier, "
                        "print its code and copy it to the clipboard; no window opens. "
                        "Exit status 0 picked, 1 cancelled, 2 no readable screen or a "
                        "wrong option.")});
    options.addOption({QStringLiteral("format"),
                       QStringLiteral("With --pick: the notation of the code, as korvell-code "
                                      "names them: 0-12, or hex, rgb, hsl, hwb, lab, lch, oklab "
                                      "or oklch (default 3, #RRGGBB)."),
                       QStringLiteral("NOTATION")});
    options.addOption({QStringLiteral("no-copy"),
                       QStringLiteral("With --pick: print the code only, leave the clipboard as it "
                                      "is.")});
    options.process(app); // --help and --version print and end the program here
    const QString screenSourceName = options.isSet(screenSourceOption)
                                         ? options.value(screenSourceOption)
                                         : qEnvironmentVariable(korvell::kScreenSourceVariable);

    // The splash goes on the screen first, so that it is there while the fonts, the services and
    // the main window are made; the main window's load sequence takes it over.
    auto* splash = new korvell::Splash;
    splash->ShowNow();
    QApplication::setWindowIcon(korvell::IconGroup(QStringLiteral("AAA")));

    korvell::InstallFontSubstitutions();
    app.setFont(korvell::DefaultFont());

    korvell::RealServices services(
        korvell::CreateDesktopScreenSource(korvell::ScreenSourceChoiceOf(screenSourceName)));
    korvell::AppState state;
    // The main window loads hidden behind the splash, whose timer shows it.
    korvell::Form1 form(state, services.ForForm1());
    form.Load(splash);
    return QApplication::exec();
}
