#include "platform/desktop.h"
#include "platform/fonts.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_system_colours.h"
#include "shell/cdialog.h"
#include "shell/dialog_runner.h"
#include "shell/message_boxes.h"
#include "ui/app_state.h"
#include "ui/main_window/form1.h"

#include <QApplication>

// Composition root: every real desktop service is built here, once, and handed to the windows;
// the windows create none of their own.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    korvell::InstallFontSubstitutions();
    app.setFont(korvell::DefaultFont());

    korvell::QtClipboard clipboard;
    korvell::QtSystemColours systemColours;
    const std::unique_ptr<korvell::ScreenSource> screenSource =
        korvell::CreateDesktopScreenSource();
    korvell::QtMessageBoxes messageBoxes;
    // The one dialog object every file and colour dialog goes through; it keeps its properties
    // from one use to the next for the whole run.
    korvell::QtDialogRunner dialogRunner;
    korvell::CDialog SharedDialog(dialogRunner);

    korvell::AppState state;
    const korvell::Form1Services services{
        &clipboard,    &systemColours, screenSource.get(),
        &messageBoxes, &SharedDialog,  QCoreApplication::applicationDirPath().toStdString()};
    korvell::Form1 form(state, services);
    form.OpenOnBlack();
    form.show();
    return QApplication::exec();
}
