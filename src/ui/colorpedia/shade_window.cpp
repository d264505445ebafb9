#include "ui/colorpedia/shade_window.h"

#include "platform/qt/qt_system_colours.h"
#include "platform/system_colours.h"
#include "ui/colorpedia/shade_chart.h"
#include "ui/colorpedia/window_placement.h"
#include "ui/widgets/widget_colours.h"

#include "ui_shade_window.h"

#include <QPixmap>

namespace korvell {

ShadeWindow::ShadeWindow(const ShadeFamily& family, SystemColours& systemColours, QWidget* parent)
    : QWidget(parent, kFixedWindowFlags), ui(std::make_unique<Ui::ShadeWindow>()),
      m_family(family) {
    setObjectName(
        QString::fromUtf8(family.window.data(), static_cast<qsizetype>(family.window.size())));
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ApplyClassicLook(systemColours);
    CentreOnScreen(this);
}

ShadeWindow::~ShadeWindow() = default;

void ShadeWindow::ApplyClassicLook(SystemColours& systemColours) {
    setWindowTitle(QString::fromUtf8(m_family.caption.data(),
                                     static_cast<qsizetype>(m_family.caption.size())));
    setFixedSize(kShadeClientWidth, m_family.clientHeight);
    const PackedColor background = m_family.background == ShadeBackground::ButtonFace
                                       ? systemColours.Lookup(SysColour::ButtonFace)
                                       : PackedColor{0x00FFFFFF};
    SetBackground(this, ToQColor(background));

    ShadeChart chart = DrawShadeChart(m_family);
    m_swatches = std::move(chart.swatches);
    // At its natural size: the label is exactly as large as the chart, and the window cuts off
    // what lies below its client area.
    ui->Image1->setGeometry(0, 0, chart.image.width(), chart.image.height());
    ui->Image1->setPixmap(QPixmap::fromImage(chart.image));
}

} // namespace korvell
