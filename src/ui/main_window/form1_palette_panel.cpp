// The palette panel of the main window: the grid PicPallet, the pick on it, and the links
// "Load Another Pallet" and "Create A New Pallet".
#include "ui/main_window/form1.h"
#include "ui_form1.h"

#include "palette/pallet_file.h"
#include "palette/paths.h"
#include "platform/message_boxes.h"
#include "shell/cdialog.h"
#include "ui/palette_grid.h"
#include "ui/palette_texts.h"
#include "ui/pallet_dialog.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/outline_marker.h"
#include "ui/widgets/picture_surface.h"

#include <QListWidget>
#include <QScrollBar>

namespace korvell {

void Form1::ConnectPalettePanel() {
    connect(ui->PicPallet, &PictureSurface::MouseDown, this,
            [this](Qt::MouseButton button, Qt::MouseButtons, QPointF position) {
                PalletMouseDown(button, static_cast<float>(position.x()),
                                static_cast<float>(position.y()));
            });
    // From the keyboard: the arrow keys move a marker over the cells, Enter picks as a left
    // press at the cell's centre does.
    auto* marker = new CellMarker(ui->PicPallet);
    marker->setObjectName(QStringLiteral("PalletCellMarker"));
    marker->resize(PalletCellSize, PalletCellSize);
    auto* keys = new PalletGridKeys(*ui->PicPallet, marker);
    connect(keys, &PalletGridKeys::CellChosen, this, [this](int column, int row) {
        const QPointF centre = PalletGridKeys::CellCentre(column, row);
        PalletMouseDown(Qt::LeftButton, static_cast<float>(centre.x()),
                        static_cast<float>(centre.y()));
    });
    connect(ui->Label2, &LinkLabel::Click, this, &Form1::LoadAnotherPallet);
    connect(ui->Label3, &LinkLabel::Click, this, &Form1::CreateNewPallet);
}

CDialog& Form1::DialogService() const {
    return *m_services.dialog;
}

std::int16_t Form1::OpenPallet(const std::string& path) {
    // A file that cannot be read at all is no palette either; the grid keeps its picture.
    if (ReadPalletFile(path, m_state.WorkingPallet).status != PalletReadStatus::Palette) {
        return 0;
    }
    DrawPallet(*ui->PicPallet, *ui->PicCol, m_state.WorkingPallet, &SystemColourService());
    return 1;
}

void Form1::PalletMouseDown(Qt::MouseButton button, float X, float Y) {
    if (button != Qt::LeftButton) {
        return;
    }
    // The colour as displayed, not the record: the grid is a picture of the last palette drawn.
    m_state.Pick.PickedColor = ui->PicPallet->Point(X, Y);
    Update(); // splits the pick into its channels first
    ui->hsbred->setValue(m_state.Pick.PickedRed);
    ui->hsbgreen->setValue(m_state.Pick.PickedGreen);
    ui->hsbblue->setValue(m_state.Pick.PickedBlue);
    GetColour(SelectedNotation());
}

frmnew* Form1::EnsurePalletEditor() {
    if (m_palletEditor.Get() == nullptr) {
        m_palletEditor.Set(
            new frmnew(m_state, PaletteEditorServices{.dialog = DialogService(),
                                                      .messageBoxes = MessageService(),
                                                      .systemColours = SystemColourService(),
                                                      .palletFolder = m_services.palletFolder}));
    }
    return m_palletEditor.Get();
}

void Form1::LoadAnotherPallet() {
    // Every file dialog of this window is owned by the editor, which this creates (hidden, its
    // start-up blanking WorkingPallet) when it does not exist yet.
    CDialog& dialog = DialogService();
    PrepareDialog(dialog, EnsurePalletEditor());
    const std::optional<std::string> path =
        ChoosePalletFile(dialog, FileDialogKind::Open, PalletOpenTitle, m_services.palletFolder);
    if (!path) {
        return;
    }
    if (!HasPalletExtension(*path)) {
        MessageService().Stop(this, QString::fromUtf8(NotPalletFormatText));
        return;
    }
    if (OpenPallet(*path) == 1) {
        PalletMouseDown(Qt::LeftButton, 0.0f, 0.0f);
    } else {
        MessageService().Warn(this, QString::fromUtf8(MainPalletNotLoadedText));
    }
}

void Form1::CreateNewPallet() {
    frmnew* editor = EnsurePalletEditor();
    editor->show();
    editor->raise();
    editor->activateWindow();
}

std::string Form1::ProgramFolder() const {
    return m_services.programFolder;
}

} // namespace korvell
