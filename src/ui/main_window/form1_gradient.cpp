#include "ui/main_window/form1.h"
#include "ui/stand_alone.h"
#include "ui_form1.h"

#include "colour/gradient.h"
#include "ui/widgets/picture_surface.h"

namespace korvell {

void Form1::ConnectGradient() {
    connect(ui->PicGrad, &PictureSurface::MouseMove, this, &Form1::OnGradientMouseMove);
    connect(ui->PicGrad, &PictureSurface::MouseUp, this, [this] { OnGradientMouseUp(); });
}

void Form1::DrawGradient(PictureSurface* surface, int red, int green, int blue) {
    if (surface == nullptr) {
        return;
    }
    for (const GradientBand& band :
         GradientBands(surface->OuterHeightTwips(), surface->OuterWidthTwips(), red, green, blue)) {
        surface->FillRect(band.left, band.top, band.right, band.bottom, band.colour);
    }
}

// A drag with the left button alone picks the band under the mouse; the bands stay as they
// were when the drag began.
void Form1::OnGradientMouseMove(Qt::MouseButtons buttons, QPointF position) {
    if (buttons != Qt::MouseButtons(Qt::LeftButton)) {
        return;
    }
    StandAlone([&] {
        m_holdGradient = true;
        ColorFromPoint(ui->PicGrad, static_cast<float>(position.x()),
                       static_cast<float>(position.y()));
    });
}

void Form1::OnGradientMouseUp() {
    m_holdGradient = false;
}

} // namespace korvell
