#include "platform/fonts.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_system_colours.h"
#include "platform/x11/x11_screen_source.h"
#include "shell/cdialog.h"
#include "shell/message_boxes.h"
#include "ui/app_state.h"
#include "ui/main_window/form1.h"

#include <QApplication>

// Composition root: the real desktop services, the program-wide state and the main window.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    korvell::InstallFontSubstitutions();
    app.setFont(korvell::DefaultFont());

    korvell::QtClipboard clipboard;
    korvell::QtSystemColours systemColours;
    korvell::AppState state;
    korvell::Form1Services services;
    services.clipboard = &clipboard;
    services.systemColours = &systemColours;
    // The one dialog object every file and colour dialog goes through; it keeps its properties
    // from one use to the next for the whole run.
    korvell::QtDialogRunner dialogRunner;
    korvell::CDialog SharedDialog(dialogRunner);
    services.dialog = &SharedDialog;
    korvell::QtMessageBoxes messageBoxes;
    services.messageBoxes = &messageBoxes;
    const auto screenSource = korvell::platform::CreateX11ScreenSource();
    services.screenSource = screenSource.get();

    korvell::Form1 form(state, services);
    form.OpenOnBlack();
    form.show();
    return QApplication::exec();
}
