#include "ui/colorpedia/shade_window.h"

#include "platform/qt_colour.h"
#include "platform/system_colours.h"
#include "platform/window_placement.h"
#include "ui/accessibility/keyboard_access.h"
#include "ui/colorpedia/shade_chart.h"
#include "ui/colorpedia/shade_chart_picture.h"
#include "ui/widgets/widget_colours.h"

#include "ui_shade_window.h"

#include <QStringList>

namespace korvell {

ShadeWindow::ShadeWindow(const ShadeFamily& family, SystemColours& systemColours, QWidget* parent)
    : QWidget(parent, kShadeWindowFlags), ui(std::make_unique<Ui::ShadeWindow>()),
      m_family(family) {
    setObjectName(
        QString::fromUtf8(family.window.data(), static_cast<qsizetype>(family.window.size())));
    ui->setupUi(this);
    CentreOnFirstShow(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ApplyClassicLook(systemColours);
    CloseOnEscape(this);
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

    // At its natural size: the picture is exactly as large as the chart, and the window cuts off
    // what lies below its client area.
    ui->Image1->SetFamily(m_family);
    m_swatches = ShadeSwatchRects(m_family);
    // A screen reader hears the chart by its title and the shades' names in chart order.
    QStringList names;
    for (const ShadeSwatch& swatch : m_family.swatches) {
        names << QString::fromUtf8(swatch.name.data(), static_cast<qsizetype>(swatch.name.size()));
    }
    ui->Image1->setAccessibleName(windowTitle());
    ui->Image1->setAccessibleDescription(names.join(QStringLiteral(", ")));
}

} // namespace korvell
