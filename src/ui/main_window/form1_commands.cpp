// The main window's remaining commands: invert, the colour table, Colorpedia and help.
#include "ui/main_window/form1.h"
#include "ui/stand_alone.h"
#include "ui_form1.h"

#include "colour/numbers.h"
#include "platform/desktop_shell.h"
#include "shell/window_icons.h"
#include "ui/colorpedia/colorpedia_windows.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/picture_surface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include <optional>
#include <stdexcept>

namespace korvell {

namespace {

// Lets the window see F1 before the focused control does, whichever control that is, and
// still lets the key go on to it. Installed on the application: key events go to the focused
// widget, never through the window first.
class HelpKeyWatch : public QObject {
public:
    explicit HelpKeyWatch(Form1& form) : QObject(&form), m_form(form) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 && FirstReceiver(watched)) {
            m_form.OpenHelp();
        }
        return false; // the control still gets the key
    }

private:
    // A key goes first to the window's focus widget (the window itself when none has the
    // focus) and, when that ignores it, on to its parents: only the first delivery counts.
    bool FirstReceiver(QObject* watched) const {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() != &m_form) {
            return false;
        }
        QWidget* focus = m_form.focusWidget();
        return widget == (focus != nullptr ? focus : &m_form);
    }

    Form1& m_form;
};

// The channel value the invert reads back from an RGB field. A number that does not fit an
// integer fails the step that reads it.
int FieldChannel(const QLineEdit* field) {
    const std::optional<std::int32_t> value =
        NearestInt32(LeadingNumber(field->text().toStdString()));
    if (!value) {
        throw std::overflow_error("RGB field out of range");
    }
    return *value;
}

} // namespace

void Form1::ConnectCommands() {
    m_colorpediaWindows = new ColorpediaWindows(
        SystemColourService(),
        [](QWidget* window) { ApplyWindowIcons(window, QStringLiteral("AAA"), true); }, this);
    new HelpKeyWatch(*this);

    connect(ui->Label4, &LinkLabel::Click, this, &Form1::InvertCurrentColor);
    connect(ui->Label6, &LinkLabel::Click, this, &Form1::SelectFromColourTable);
    connect(ui->Label5, &LinkLabel::Click, this, &Form1::LaunchColorpedia);
    connect(ui->Label30, &LinkLabel::Click, this, &Form1::OpenHelp);
}

std::int32_t Form1::LaunchApp(const std::string& path) {
    // The desktop's answer is not examined: a document that is missing or cannot be opened
    // simply shows nothing.
    StandAlone([&] { m_services.desktopShell->OpenDocument(path); });
    return 0;
}

void Form1::OpenHelp() {
    // Joined directly: the program folder never ends with a separator.
    LaunchApp(m_services.programFolder + "/Help.chm");
}

void Form1::InvertCurrentColor() {
    StandAlone([&] { ui->PicView->SetBackColor(InvertColor(ui->PicView->BackColor())); });
    m_state.Pick.PickedColor = ui->PicView->BackColor();
    // Splits the pick register; the views it writes still follow the bars (the old colour). The
    // refresh runs its own steps alone, so it and the bar changes (each a refresh) never throw.
    Update();
    ui->hsbred->setValue(m_state.Pick.PickedRed);
    ui->hsbgreen->setValue(m_state.Pick.PickedGreen);
    ui->hsbblue->setValue(m_state.Pick.PickedBlue);
    StandAlone([&] {
        DrawGradient(ui->PicGrad, FieldChannel(txtrgb[0]), FieldChannel(txtrgb[1]),
                     FieldChannel(txtrgb[2]));
    });
    Update();
}

void Form1::SelectFromColourTable() {
    // No PrepareDialog: the dialog keeps the owner an earlier file dialog left (none before
    // any), and it does not start from the current colour.
    CDialog& dialog = DialogService();
    dialog.SetFlags(DialogFlagFullOpen);
    try {
        dialog.ShowColor();
    } catch (...) {
        return; // no colour was chosen
    }
    if (dialog.ColourCancelled()) {
        return;
    }
    StandAlone([&] { ApplyPickedColor(dialog.Color()); });
    StandAlone([&] {
        DrawGradient(ui->PicGrad, ui->hsbred->value(), ui->hsbgreen->value(), ui->hsbblue->value());
    });
}

void Form1::LaunchColorpedia() {
    StandAlone([&] { m_colorpediaWindows->ShowColorpedia(); });
}

} // namespace korvell
