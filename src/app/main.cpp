#include "app/command_line.h"
#include "app/no_display_watch.h"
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

#include <cstdio>
#include <optional>
#include <string>

// Composition root: every real desktop service is built once (RealServices) and handed to the
// windows; the windows create none of their own.
int main(int argc, char** argv) {
    // Read before Qt starts: the help, the version and a wrong option need no display.
    const korvell::CommandLine command = korvell::ReadCommandLine(argc, argv);
    switch (command.request) {
    case korvell::CommandLine::Request::Help:
    case korvell::CommandLine::Request::Version:
        std::fputs(command.text.c_str(), stdout);
        return 0;
    case korvell::CommandLine::Request::Wrong:
        std::fputs(command.text.c_str(), stderr);
        return korvell::kStatusCannot;
    case korvell::CommandLine::Request::Pick:
        // A pick from anywhere on the screen starts no window of its own: no splash, no main
        // window.
        return korvell::RunPickMode(argc, argv, command);
    case korvell::CommandLine::Request::Window:
        break;
    }
    std::optional<QApplication> app;
    {
        const korvell::NoDisplayWatch watch(korvell::kStatusCannot, [](const std::string& line) {
            std::fputs(line.c_str(), stderr);
        });
        app.emplace(argc, argv);
    }
    QApplication::setApplicationName(QStringLiteral("korvell-color-picker"));
    // No application display name: Qt would add it to every caption the desktop shows
    // ("Korvell Color Picker: Colorpedia — Korvell Color Picker"); each window names itself.
    QApplication::setApplicationVersion(QString::fromLatin1(korvell::kVersion));
    // Task switchers and docks match the windows to the desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.korvell.ColorPicker"));

    // The splash goes on the screen first, so that it is there while the fonts, the services and
    // the main window are made; the main window's load sequence takes it over.
    auto* splash = new korvell::Splash;
    splash->ShowNow();
    QApplication::setWindowIcon(korvell::IconGroup(QStringLiteral("AAA")));

    korvell::InstallFontSubstitutions();
    app->setFont(korvell::DefaultFont());

    korvell::RealServices services(
        korvell::CreateDesktopScreenSource(korvell::ScreenSourceChoiceOf(command.screenSource)));
    korvell::AppState state;
    // The main window loads hidden behind the splash, whose timer shows it.
    korvell::Form1 form(state, services.ForForm1());
    form.Load(splash);
    return QApplication::exec();
}
