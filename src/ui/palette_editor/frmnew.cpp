#include "ui/palette_editor/frmnew.h"

#include "colour/numbers.h"
#include "palette/pallet_file.h"
#include "palette/paths.h"
#include "platform/fonts.h"
#include "platform/qt/qt_system_colours.h"
#include "shell/cdialog.h"
#include "shell/message_boxes.h"
#include "ui/palette_grid.h"
#include "ui/palette_texts.h"
#include "ui/pallet_dialog.h"
#include "ui/widgets/classic_frame.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/picture_surface.h"
#include "ui/widgets/widget_colours.h"

#include <QApplication>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace korvell {

namespace {

constexpr PackedColor kWhite = 0x00FFFFFF;
constexpr PackedColor kMarkerBorder = 0x00808080;
// The last visible column's and row's top-left corner on the 256 x 128 grid.
constexpr int kLastCellX = 7 * PalletCellSize;
constexpr int kLastCellY = 3 * PalletCellSize;

// The hover marker: a rectangle outline that lets the pointer through to the grid below.
class MarkerShape : public QWidget {
public:
    explicit MarkerShape(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(ToQColor(kMarkerBorder));
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
};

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
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_state(state), m_services(services) {
    Q_ASSERT(m_services.dialog != nullptr && m_services.messageBoxes != nullptr);
    if (m_services.systemColours == nullptr) {
        m_ownSystemColours = std::make_unique<QtSystemColours>();
        m_services.systemColours = m_ownSystemColours.get();
    }
    setAttribute(Qt::WA_DeleteOnClose);
    BuildLayout();

    // Start-up: the editor's own dialogs are owned by it, with option bits 0.
    PrepareDialog(*m_services.dialog, this);
    BlankPallet();
    setWindowIcon(QApplication::windowIcon());
}

frmnew::~frmnew() = default;

void frmnew::BuildLayout() {
    setObjectName(QStringLiteral("frmnew"));
    setWindowTitle(QStringLiteral("New Pallet"));
    setFixedSize(kClientWidth, kClientHeight);
    setFont(DefaultFont());
    SetBackground(this, ToQColor(kWhite));
    setMouseTracking(true); // the marker hides when the pointer reaches the window's background

    Frame1 = new ClassicFrame(QStringLiteral("Customize Your Pallet"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(8, 8, 273, 153);
    // Movement over the frame around the grid leaves the marker as it is.
    Frame1->setAttribute(Qt::WA_NoMousePropagation);

    PicPallet = new PictureSurface(Frame1);
    PicPallet->setObjectName(QStringLiteral("PicPallet"));
    PicPallet->setGeometry(8, 16, 256, 128);
    PicPallet->SetPixelUnits();
    PicPallet->SetBackColor(kWhite);
    PicPallet->setToolTip(QStringLiteral("Click to add color"));
    PicPallet->setCursor(Qt::ArrowCursor);
    PicPallet->setMouseTracking(true);

    ShpMove = new MarkerShape(PicPallet);
    ShpMove->setObjectName(QStringLiteral("ShpMove"));
    ShpMove->setGeometry(0, 0, PalletCellSize, PalletCellSize);

    const auto makeLink = [this](const char* name, const QString& text, int x, int width,
                                 std::uint32_t colourIndex) {
        auto* link = new LinkLabel(text, this);
        link->setObjectName(QLatin1String(name));
        link->setGeometry(x, 168, width, 13);
        link->setFont(DefaultFont(false, true));
        link->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText,
                         ToQColor(m_services.systemColours->Lookup(colourIndex)));
        link->setPalette(palette);
        link->setCursor(Qt::PointingHandCursor);
        return link;
    };
    Label3 = makeLink("Label3", QStringLiteral("Load  Pallet"), 16, 57, SysColour::Highlight);
    Label1 = makeLink("Label1", QStringLiteral("Save Pallet"), 72, 143, SysColour::Highlight);
    Label4 = makeLink("Label4", QStringLiteral("Reset Pallet"), 216, 59, SysColour::AppWorkspace);

    PicCol = new PictureSurface(this);
    PicCol->setObjectName(QStringLiteral("PicCol"));
    PicCol->setGeometry(24, 326, PalletCellSize, PalletCellSize);
    PicCol->SetPixelUnits();

    connect(PicPallet, &PictureSurface::MouseMove, this,
            [this](Qt::MouseButtons, QPointF position) {
                GetCoords(static_cast<float>(position.x()), static_cast<float>(position.y()));
            });
    connect(PicPallet, &PictureSurface::MouseDown, this,
            [this](Qt::MouseButton button, Qt::MouseButtons, QPointF position) {
                OnGridMouseDown(button, position);
            });
    connect(PicPallet, &PictureSurface::MouseUp, this,
            [this](Qt::MouseButton, Qt::MouseButtons, QPointF) { MouseHeld = false; });
    connect(Label3, &LinkLabel::Click, this, &frmnew::LoadPalletCommand);
    connect(Label1, &LinkLabel::Click, this, &frmnew::SavePalletCommand);
    connect(Label4, &LinkLabel::Click, this, &frmnew::ResetPallet);
}

PackedColor frmnew::ColorL(std::optional<long long> value) {
    return value.value_or(0) != 0 ? kWhite : 0;
}

void frmnew::BlankPallet() {
    for (int c = 0; c < PalletRecord::Columns; ++c) {
        for (int r = 0; r < PalletRecord::Rows; ++r)
            m_state.WorkingPallet.At(c, r) = ColorL(c + 7);
    }
    DrawPallet(*PicPallet, *PicCol, m_state.WorkingPallet, m_services.systemColours);
}

void frmnew::GetCoords(float X, float Y) {
    MarkX = ToInt16(std::clamp(CellCorner(X), 0, kLastCellX));
    MarkY = ToInt16(std::clamp(CellCorner(Y), 0, kLastCellY));
    ShpMove->move(MarkX, MarkY);
    ShpMove->show();
}

void frmnew::OnGridMouseDown(Qt::MouseButton button, QPointF position) {
    if (button != Qt::LeftButton)
        return;
    MouseHeld = true;
    ClickX = ToInt16(CellCorner(static_cast<float>(position.x())));
    ClickY = ToInt16(CellCorner(static_cast<float>(position.y())));
    DoColor();
}

void frmnew::DoColor() {
    CDialog& dialog = *m_services.dialog;
    dialog.SetFlags(DialogFlagFullOpen);
    QPointer<frmnew> self(this);
    dialog.ShowColor();
    if (self.isNull() || dialog.CancelError())
        return;

    // The entry under the marker; the square painted is the pressed cell. The marker follows
    // the pointer onto a cell before it is pressed, so both are the same cell.
    m_state.WorkingPallet.At(MarkX / PalletCellSize, MarkY / PalletCellSize) = dialog.Color();
    if (MouseHeld) {
        PicCol->SetBackColor(dialog.Color());
        CopySwatch(*PicCol, *PicPallet, ClickX, ClickY);
        PicPallet->ImageChanged();
    }
}

void frmnew::LoadPallet(const std::string& path) {
    const PalletReadResult result = ReadPalletFile(path, m_state.WorkingPallet);
    if (result.status == PalletReadStatus::Palette) {
        DrawPallet(*PicPallet, *PicCol, m_state.WorkingPallet, m_services.systemColours);
        return;
    }
    // Not a palette, or no file could be read at all: the grid keeps its picture.
    m_services.messageBoxes->Warn(this, QString::fromUtf8(EditorPalletNotLoadedText));
}

void frmnew::LoadPalletCommand() {
    CDialog& dialog = *m_services.dialog;
    SetUpPalletDialog(dialog, PalletOpenTitle, PalletFolderPath());
    QPointer<frmnew> self(this);
    dialog.ShowOpen();
    if (self.isNull() || !dialog.CancelError())
        return;
    if (!HasPalletExtension(dialog.FileName())) {
        m_services.messageBoxes->Stop(this, QString::fromUtf8(NotPalletFormatText));
        return;
    }
    LoadPallet(dialog.FileName());
}

void frmnew::SavePalletCommand() {
    CDialog& dialog = *m_services.dialog;
    SetUpPalletDialog(dialog, PalletSaveTitle, PalletFolderPath());
    QPointer<frmnew> self(this);
    dialog.ShowSave();
    if (self.isNull() || !dialog.CancelError())
        return;
    std::string path = dialog.FileName();
    if (!HasPalletExtension(path))
        path += ".pal";
    // The file is replaced whole or not at all; a failed save keeps the palette to try again.
    const PalletWriteResult result = WritePalletFile(path, m_state.WorkingPallet);
    if (!result.ok) {
        m_services.messageBoxes->Warn(this, QStringLiteral("%1\n\n%2")
                                                .arg(QString::fromUtf8(PalletNotSavedText),
                                                     QString::fromStdString(result.error)));
    }
}

void frmnew::ResetPallet() {
    if (!m_services.messageBoxes->Ask(this, QString::fromUtf8(ResetPalletQuestion)))
        return;
    m_state.WorkingPallet.Colors.fill(0);
    PicPallet->Clear();
}

void frmnew::mouseMoveEvent(QMouseEvent* event) {
    ShpMove->hide();
    event->accept();
}

std::string frmnew::PalletFolderPath() const {
    const std::string folder = m_services.programFolder.empty()
                                   ? QCoreApplication::applicationDirPath().toStdString()
                                   : m_services.programFolder;
    return PalletFolder(folder);
}

} // namespace korvell
