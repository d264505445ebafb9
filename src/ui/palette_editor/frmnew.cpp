#include "ui/palette_editor/frmnew.h"
#include "ui_frmnew.h"

#include "colour/numbers.h"
#include "palette/pallet_file.h"
#include "palette/paths.h"
#include "platform/fonts.h"
#include "platform/message_boxes.h"
#include "platform/qt_colour.h"
#include "platform/system_colours.h"
#include "platform/window_placement.h"
#include "shell/cdialog.h"
#include "shell/window_icons.h"
#include "ui/accessibility/accessible_controls.h"
#include "ui/accessibility/keyboard_access.h"
#include "ui/palette_grid.h"
#include "ui/palette_texts.h"
#include "ui/pallet_dialog.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/outline_marker.h"
#include "ui/widgets/picture_surface.h"
#include "ui/widgets/widget_colours.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

namespace korvell {

namespace {

constexpr PackedColor kWhite = 0x00FFFFFF;
// The last visible column's and row's top-left corner on the 256 x 128 grid.
constexpr int kLastCellX = 7 * PalletCellSize;
constexpr int kLastCellY = 3 * PalletCellSize;

// Top-left corner of the cell under a grid coordinate: the coordinate taken to the nearest
// whole pixel (halves to even), then divided by 32 with the remainder dropped toward zero.
int CellCorner(float v) {
    const double pixel = RoundHalfEven(std::clamp<double>(v, -1.0e6, 1.0e6));
    return static_cast<int>(pixel) / PalletCellSize * PalletCellSize;
}

std::int16_t ToInt16(int v) {
    return static_cast<std::int16_t>(std::clamp<int>(v, INT16_MIN, INT16_MAX));
}

} // namespace

frmnew::frmnew(AppState& state, const PaletteEditorServices& services, QWidget* parent)
    : QWidget(parent, kPalletEditorFlags), ui(std::make_unique<Ui::frmnew>()), m_state(state),
      m_services(services) {
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);
    ApplyLayoutSettings();

    connect(ui->PicPallet, &PictureSurface::MouseMove, this,
            [this](Qt::MouseButtons, QPointF position) {
                GetCoords(static_cast<float>(position.x()), static_cast<float>(position.y()));
            });
    connect(ui->PicPallet, &PictureSurface::MouseDown, this,
            [this](Qt::MouseButton button, Qt::MouseButtons, QPointF position) {
                OnGridMouseDown(button, position);
            });
    connect(ui->PicPallet, &PictureSurface::MouseUp, this,
            [this](Qt::MouseButton, Qt::MouseButtons, QPointF) { m_mouseHeld = false; });
    m_gridKeys = new PalletGridKeys(*ui->PicPallet, ui->ShpMove);
    connect(m_gridKeys, &PalletGridKeys::CellChanged, this, [this](int column, int row) {
        const QPointF centre = PalletGridKeys::CellCentre(column, row);
        GetCoords(static_cast<float>(centre.x()), static_cast<float>(centre.y()));
    });
    connect(m_gridKeys, &PalletGridKeys::CellChosen, this, &frmnew::OnCellChosen);
    CloseOnEscape(this);
    connect(ui->Label3, &LinkLabel::Click, this, &frmnew::LoadPalletCommand);
    connect(ui->Label1, &LinkLabel::Click, this, &frmnew::SavePalletCommand);
    connect(ui->Label4, &LinkLabel::Click, this, &frmnew::ResetPallet);

    // Start-up: the editor's own dialogs are owned by it, with option bits 0.
    PrepareDialog(*m_services.dialog, this);
    BlankPallet();
    ApplyWindowIcons(this, QStringLiteral("AAA"), false);
}

frmnew::~frmnew() = default;

// What the form file cannot say: pixel fonts, desktop colours, surface units, pointer shapes.
void frmnew::ApplyLayoutSettings() {
    setFont(DefaultFont());
    SetBackground(this, ToQColor(kWhite));
    setMouseTracking(true); // the marker hides when the pointer reaches the window's background
    ui->Frame1->setFont(DefaultFont());
    // Movement over the frame around the grid leaves the marker as it is.
    ui->Frame1->setAttribute(Qt::WA_NoMousePropagation);

    ui->PicPallet->SetPixelUnits();
    ui->PicPallet->SetBackColor(kWhite);
    ui->PicPallet->setCursor(Qt::ArrowCursor);
    ui->PicPallet->setMouseTracking(true);
    ui->ShpMove->resize(PalletCellSize, PalletCellSize);
    ui->PicCol->SetPixelUnits();
    MarkAsScratch(ui->PicCol);
    ShowFocusRing(this);

    const struct {
        LinkLabel* link;
        std::uint32_t sysColour;
    } links[] = {{ui->Label3, SysColour::Highlight},
                 {ui->Label1, SysColour::Highlight},
                 {ui->Label4, SysColour::AppWorkspace}};
    for (const auto& entry : links) {
        StyleAsLink(entry.link, DefaultFont(),
                    ToQColor(m_services.systemColours->Lookup(entry.sysColour)));
    }
}

PackedColor frmnew::ColorL(std::optional<long long> value) {
    return value.value_or(0) != 0 ? kWhite : 0;
}

void frmnew::BlankPallet() {
    for (int c = 0; c < PalletRecord::Columns; ++c) {
        for (int r = 0; r < PalletRecord::Rows; ++r) {
            m_state.WorkingPallet.At(c, r) = ColorL(c + 7);
        }
    }
    DrawPallet(*ui->PicPallet, *ui->PicCol, m_state.WorkingPallet, &*m_services.systemColours);
}

void frmnew::GetCoords(float X, float Y) {
    m_markX = ToInt16(std::clamp(CellCorner(X), 0, kLastCellX));
    m_markY = ToInt16(std::clamp(CellCorner(Y), 0, kLastCellY));
    ui->ShpMove->move(m_markX, m_markY);
    ui->ShpMove->show();
    if (m_gridKeys != nullptr) {
        m_gridKeys->SetCell(m_markX / PalletCellSize, m_markY / PalletCellSize, false);
    }
}

void frmnew::OnCellChosen(int column, int row) {
    // The press and release a pointer would give at the cell's centre.
    const QPointF centre = PalletGridKeys::CellCentre(column, row);
    GetCoords(static_cast<float>(centre.x()), static_cast<float>(centre.y()));
    QPointer<frmnew> self(this);
    OnGridMouseDown(Qt::LeftButton, centre);
    if (!self.isNull()) {
        m_mouseHeld = false;
    }
}

void frmnew::OnGridMouseDown(Qt::MouseButton button, QPointF position) {
    if (button != Qt::LeftButton) {
        return;
    }
    m_mouseHeld = true;
    m_clickX = ToInt16(CellCorner(static_cast<float>(position.x())));
    m_clickY = ToInt16(CellCorner(static_cast<float>(position.y())));
    DoColor();
}

void frmnew::DoColor() {
    CDialog& dialog = *m_services.dialog;
    dialog.SetFlags(DialogFlagFullOpen);
    QPointer<frmnew> self(this);
    dialog.ShowColor();
    if (self.isNull() || dialog.ColourCancelled()) {
        return;
    }

    // The entry under the marker; the square painted is the pressed cell. The marker follows
    // the pointer onto a cell before it is pressed, so both are the same cell.
    m_state.WorkingPallet.At(m_markX / PalletCellSize, m_markY / PalletCellSize) = dialog.Color();
    if (m_mouseHeld) {
        ui->PicCol->SetBackColor(dialog.Color());
        CopySwatch(*ui->PicCol, *ui->PicPallet, m_clickX, m_clickY);
        ui->PicPallet->ImageChanged();
    }
}

void frmnew::LoadPallet(const std::string& path) {
    const PalletReadResult result = ReadPalletFile(path, m_state.WorkingPallet);
    if (result.status == PalletReadStatus::Palette) {
        DrawPallet(*ui->PicPallet, *ui->PicCol, m_state.WorkingPallet, &*m_services.systemColours);
        return;
    }
    // Not a palette, or no file could be read at all: the grid keeps its picture.
    m_services.messageBoxes->Warn(this, QString::fromUtf8(EditorPalletNotLoadedText));
}

void frmnew::LoadPalletCommand() {
    QPointer<frmnew> self(this);
    const std::optional<std::string> path = ChoosePalletFile(
        *m_services.dialog, FileDialogKind::Open, PalletOpenTitle, m_services.palletFolder);
    if (self.isNull() || !path) {
        return;
    }
    if (!HasPalletExtension(*path)) {
        m_services.messageBoxes->Stop(this, QString::fromUtf8(NotPalletFormatText));
        return;
    }
    LoadPallet(*path);
}

void frmnew::SavePalletCommand() {
    QPointer<frmnew> self(this);
    const std::optional<std::string> chosen = ChoosePalletFile(
        *m_services.dialog, FileDialogKind::Save, PalletSaveTitle, m_services.palletFolder);
    if (self.isNull() || !chosen) {
        return;
    }
    std::string path = *chosen;
    if (!HasPalletExtension(path)) {
        path += ".pal";
    }
    // The file is replaced whole or not at all; a failed save keeps the palette to try again.
    const PalletWriteResult result = WritePalletFile(path, m_state.WorkingPallet);
    if (!result.ok) {
        m_services.messageBoxes->Warn(this, QStringLiteral("%1\n\n%2")
                                                .arg(QString::fromUtf8(PalletNotSavedText),
                                                     QString::fromStdString(result.error)));
    }
}

void frmnew::ResetPallet() {
    if (!m_services.messageBoxes->Ask(this, QString::fromUtf8(ResetPalletQuestion))) {
        return;
    }
    m_state.WorkingPallet.Colors.fill(0);
    ui->PicPallet->Clear();
}

void frmnew::mouseMoveEvent(QMouseEvent* event) {
    ui->ShpMove->hide();
    event->accept();
}

} // namespace korvell
