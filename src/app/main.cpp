#include "korvell/version.h"
#include "palette/user_pallets.h"
#include "platform/desktop.h"
#include "platform/fonts.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_desktop_shell.h"
#include "platform/qt/qt_system_colours.h"
#include "shell/cdialog.h"
#include "shell/dialog_runner.h"
#include "shell/message_boxes.h"
#include "shell/splash.h"
#include "shell/window_icons.h"
#include "ui/app_state.h"
#include "ui/main_window/form1.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStandardPaths>

// Composition root: every real desktop service is built here, once, and handed to the windows;
// the windows create none of their own.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvell-color-picker"));
    // No application display name: Qt would add it to every caption the desktop shows
    // ("Korvell Color Picker: Colorpedia — Korvell Color Picker"); each window names itself.
    QApplication::setApplicationVersion(QString::fromLatin1(korvell::kVersion));
    // Task switchers and docks match the windows to the desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.korvell.ColorPicker"));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral(
        "Pick colours from the screen, pictures and palettes, and copy their codes."));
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

    korvell::QtClipboard clipboard;
    korvell::QtSystemColours systemColours;
    const std::unique_ptr<korvell::ScreenSource> screenSource =
        korvell::CreateDesktopScreenSource(korvell::ScreenSourceChoiceOf(screenSourceName));
    korvell::QtMessageBoxes messageBoxes;
    // The one dialog object every file and colour dialog goes through; it keeps its properties
    // from one use to the next for the whole run.
    korvell::QtDialogRunner dialogRunner;
    korvell::CDialog SharedDialog(dialogRunner);

    korvell::QtDesktopShell desktopShell;

    korvell::AppState state;
    // The palettes shipped beside the program; an installed program's folder is the system's, so
    // the palette dialogs of a user who cannot write there open in the user's own data folder.
    const std::string programFolder = QCoreApplication::applicationDirPath().toStdString();
    const QString dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const std::string userPallets =
        dataFolder.isEmpty()
            ? std::string()
            : (dataFolder + QStringLiteral("/korvell-color-picker/Pallets")).toStdString();
    const korvell::Form1Services services{
        .clipboard = &clipboard,
        .systemColours = &systemColours,
        .screenSource = screenSource.get(),
        .messageBoxes = &messageBoxes,
        .dialog = &SharedDialog,
        .programFolder = programFolder,
        .palletFolder = korvell::PalletFolderForUser(programFolder, userPallets),
        .desktopShell = &desktopShell};
    // The main window loads hidden behind the splash, whose timer shows it.
    korvell::Form1 form(state, services);
    form.Load(splash);
    return QApplication::exec();
}
