#include "ui/main_window/form1.h"
#include "ui/stand_alone.h"
#include "ui_form1.h"

#include "colour/numbers.h"
#include "platform/system_colours.h"
#include "ui/widgets/picture_surface.h"

#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

#include <cmath>
#include <optional>

namespace korvell {

namespace {

QString Decimal(int value) {
    return QString::number(value);
}

// The integer part of a field that must hold a channel value; nullopt when it is no number.
std::optional<int> FlooredChannel(const QLineEdit* field) {
    const std::optional<double> number = StrictNumber(field->text().toStdString());
    if (!number || !std::isfinite(*number) || std::abs(*number) > 1e9) {
        return std::nullopt;
    }
    return static_cast<int>(std::floor(*number));
}

} // namespace

void Form1::ConnectColourState() {
    const std::array<QScrollBar*, 3> bars{ui->hsbred, ui->hsbgreen, ui->hsbblue};
    for (std::size_t i = 0; i < bars.size(); ++i) {
        QScrollBar* bar = bars[i];
        connect(bar, &QScrollBar::valueChanged, this, [this] { OnBarChanged(); });
        // A thumb drag refreshes at each movement (the value changes above) and once more when
        // it ends, if it moved the bar at all.
        connect(bar, &QScrollBar::sliderPressed, this,
                [this, bar, i] { m_dragStartValue[i] = bar->value(); });
        connect(bar, &QScrollBar::sliderReleased, this, [this, bar, i] {
            if (bar->value() != m_dragStartValue[i]) {
                OnBarChanged();
            }
        });
    }
}

void Form1::OnBarChanged() {
    Update();
}

int Form1::SelectedNotation() const {
    const QList<QListWidgetItem*> selected = ui->lstOp->selectedItems();
    return selected.isEmpty() ? -1 : ui->lstOp->row(selected.front());
}

void Form1::Update() {
    ++m_updateCount;
    StandAlone([&] { m_state.Pick.SplitColor(SystemColourService().AsLookup()); });
    {
        // The fields receive the values the bars already hold, so their change handling has
        // nothing to set; skipping it keeps a field not yet rewritten in this refresh (one
        // still holding typed text) from pulling its bar back to a stale value.
        struct Writing {
            int& depth;
            explicit Writing(int& d) : depth(d) { ++depth; }
            ~Writing() { --depth; }
        } writing(m_rgbWritesInRefresh);
        txtrgb[0]->setText(Decimal(ui->hsbred->value()));
        txtrgb[1]->setText(Decimal(ui->hsbgreen->value()));
        txtrgb[2]->setText(Decimal(ui->hsbblue->value()));
    }
    StandAlone([&] {
        txtHex[0]->setText(QString::fromStdString(HexText(ui->hsbred->value())));
        txtHex[3]->setText(QString::fromStdString(HexText(ui->hsbgreen->value())));
        txtHex[4]->setText(QString::fromStdString(HexText(ui->hsbblue->value())));
    });
    StandAlone([&] {
        ui->PicView->SetBackColor(
            ComposeColor(ui->hsbred->value(), ui->hsbgreen->value(), ui->hsbblue->value()));
    });
    StandAlone([&] {
        const HslTriple hsl =
            RGBtoHSL(ui->hsbred->value(), ui->hsbgreen->value(), ui->hsbblue->value());
        ui->Text1->setText(Decimal(hsl.hue));
        ui->Text2->setText(Decimal(hsl.saturation));
        ui->Text3->setText(Decimal(hsl.luminance));
    });
    StandAlone([&] {
        if (CmykFieldIsBeingEdited()) {
            return; // the user is editing the CMYK fields
        }
        const std::optional<int> red = FlooredChannel(txtrgb[0]);
        const std::optional<int> green = FlooredChannel(txtrgb[1]);
        const std::optional<int> blue = FlooredChannel(txtrgb[2]);
        if (!red || !green || !blue) {
            return;
        }
        const CmykQuad cmyk = RGBtoCMYK(*red, *green, *blue);
        ui->txt_C->setText(Decimal(cmyk.cyan));
        ui->txt_M->setText(Decimal(cmyk.magenta));
        ui->txt_Y->setText(Decimal(cmyk.yellow));
        ui->txt_K->setText(Decimal(cmyk.black));
    });
    StandAlone([&] { GetColour(SelectedNotation()); });
    StandAlone([&] {
        if (!m_holdGradient) {
            DrawGradient(ui->PicGrad, ui->hsbred->value(), ui->hsbgreen->value(),
                         ui->hsbblue->value());
        }
    });
}

void Form1::SetBarsFromPick(PackedColor value) {
    m_state.Pick.PickedColor = value;
    m_state.Pick.SplitColor(SystemColourService().AsLookup());
    // Each bar that changes runs one refresh, which sees the bars still to be set at their old
    // values.
    ui->hsbred->setValue(m_state.Pick.PickedRed);
    ui->hsbgreen->setValue(m_state.Pick.PickedGreen);
    ui->hsbblue->setValue(m_state.Pick.PickedBlue);
}

void Form1::ApplyPickedColor(PackedColor value) {
    SetBarsFromPick(value);
    GetColour(SelectedNotation());
}

void Form1::ColorFromPoint(PictureSurface* surface, float x, float y) {
    if (surface == nullptr) {
        return;
    }
    const PackedColor colour = surface->Point(x, y);
    SetBarsFromPick(colour);
    surface->ReleaseCapture();
    GetColour(SelectedNotation());
}

void Form1::OpenOnBlack() {
    FillNotationList();
    // Stands in for the refresh of the start-up's palette pick: every view shows the bars.
    Update();
    for (QLineEdit* field : txtrgb) {
        field->setText(QStringLiteral("0"));
    }
}

} // namespace korvell
