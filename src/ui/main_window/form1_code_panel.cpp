#include "ui/main_window/form1.h"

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
    connect(lstOp, &QListWidget::itemSelectionChanged, this,
            [this] { GetColour(SelectedNotation()); });
    connect(Label7, &LinkLabel::Click, this, [this] { CopyCodeValue(); });
}

void Form1::FillNotationList() {
    lstOp->clear();
    for (int i = 0; i < NotationCount; ++i) {
        const std::string_view text = NotationListText(i);
        lstOp->addItem(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    lstOp->setCurrentRow(0);
}

void Form1::GetColour(int index) {
    if (index < 0 || index >= NotationCount) {
        return;
    }
    NotationSources sources;
    sources.rgb = {Text(txtrgb[0]), Text(txtrgb[1]), Text(txtrgb[2])};
    sources.hsl = {Text(Text1), Text(Text2), Text(Text3)};
    sources.hex = {Text(txtHex[0]), Text(txtHex[3]), Text(txtHex[4])};
    sources.cmyk = {Text(txt_C), Text(txt_M), Text(txt_Y), Text(txt_K)};
    sources.finalColour = PicView->BackColor();
    if (const std::optional<std::string> code = BuildNotation(index, sources)) {
        txtShCol->setText(QString::fromStdString(*code));
    }
}

void Form1::CopyCodeValue() {
    try {
        Clipboard* clipboard = m_services.clipboard;
        if (clipboard == nullptr) {
            return;
        }
        clipboard->Clear();
        clipboard->SetText(txtShCol->text());
    } catch (...) {
        // A clipboard that cannot be used does not stop the program.
    }
}

} // namespace korvell
