/*
 * Fills the notation list and turns the current colour into the code text of the selected
 * notation. A row selection in lstOp calls GetColour, which gathers the texts of the RGB, HSL, hex
 * and CMYK fields and the preview's back colour, then hands them to BuildNotation. Its result,
 * when there is one, goes into txtShCol. A click on Label7 copies that text to the clipboard.
 */
#include "ui/main_window/form1.h"
#include "ui/stand_alone.h"
#include "ui_form1.h"

#include "colour/notations.h"
#include "platform/clipboard.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/picture_surface.h"

#include <QLineEdit>
#include <QListWidget>

namespace korvell {

namespace {
std::string Text(const QLineEdit* field) {
    return field->text().toStdString();
}
} // namespace

void Form1::ConnectCodePanel() {
    // Mouse, keyboard and program selections alike rebuild the code value.
    connect(ui->lstOp, &QListWidget::itemSelectionChanged, this,
            [this] { GetColour(SelectedNotation()); });
    connect(ui->Label7, &LinkLabel::Click, this, [this] { CopyCodeValue(); });
}

void Form1::FillNotationList() {
    ui->lstOp->clear();
    for (int i = 0; i < NotationCount; ++i) {
        const std::string_view text = NotationListText(i);
        ui->lstOp->addItem(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    // Starts on the first notation; SelectedNotation reads this selection back.
    ui->lstOp->setCurrentRow(0);
}

void Form1::GetColour(int index) {
    // SelectedNotation gives -1 when nothing is selected, so the code text then stays as it was.
    if (index < 0 || index >= NotationCount) {
        return;
    }
    NotationSources sources;
    sources.rgb = {Text(txtrgb[0]), Text(txtrgb[1]), Text(txtrgb[2])};
    sources.hsl = {Text(ui->Text1), Text(ui->Text2), Text(ui->Text3)};
    // Hex fields 0, 3 and 4 hold red, green and blue; Update writes them in that order.
    sources.hex = {Text(txtHex[0]), Text(txtHex[3]), Text(txtHex[4])};
    sources.cmyk = {Text(ui->txt_C), Text(ui->txt_M), Text(ui->txt_Y), Text(ui->txt_K)};
    sources.finalColour = ui->PicView->BackColor();
    // When no code is built, txtShCol keeps its earlier text.
    if (const std::optional<std::string> code = BuildNotation(index, sources)) {
        ui->txtShCol->setText(QString::fromStdString(*code));
    }
}

void Form1::CopyCodeValue() {
    // A clipboard that cannot be used does not stop the program.
    StandAlone([&] {
        m_services.clipboard->Clear();
        m_services.clipboard->SetText(ui->txtShCol->text());
    });
}

} // namespace korvell
