#include "ui/colorpedia/shade_window.h"

#include "platform/qt/qt_system_colours.h"
#include "platform/system_colours.h"
#include "shell/window_placement.h"
#include "ui/accessibility/keyboard_access.h"
#include "ui/colorpedia/shade_chart.h"
#include "ui/widgets/widget_colours.h"

#include "ui_shade_window.h"

#include <QPixmap>
#include <QStringList>

#include <map>

namespace korvell {

namespace {

// Each family's chart is drawn once and kept: the charts never change while the program runs,
// and a window opened again shows its chart without drawing it anew.
const ShadeChart& Chart(const ShadeFamily& family) {
    static std::map<const ShadeFamily*, ShadeChart> charts;
    auto found = charts.find(&family);
    if (found == charts.end()) {
        found = charts.emplace(&family, DrawShadeChart(family)).first;
    }
    return found->second;
}

} // namespace

ShadeWindow::ShadeWindow(const ShadeFamily& family, SystemColours& systemColours, QWidget* parent)
    : QWidget(parent, kFixedWindowFlags), ui(std::make_unique<Ui::ShadeWindow>()),
      m_family(family) {
    setObjectName(
        QString::fromUtf8(family.window.data(), static_cast<qsizetype>(family.window.size())));
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ApplyClassicLook(systemColours);
    CloseOnEscape(this);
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

    const ShadeChart& chart = Chart(m_family);
    m_swatches = chart.swatches;
    // At its natural size: the label is exactly as large as the chart, and the window cuts off
    // what lies below its client area. The pixmap shares the kept chart's pixels.
    ui->Image1->setGeometry(0, 0, chart.image.width(), chart.image.height());
    ui->Image1->setPixmap(QPixmap::fromImage(QImage(chart.image)));
    // A screen reader hears the chart by its title and the shades' names in chart order.
    QStringList names;
    for (const ShadeSwatch& swatch : m_family.swatches) {
        names << QString::fromUtf8(swatch.name.data(), static_cast<qsizetype>(swatch.name.size()));
    }
    ui->Image1->setAccessibleName(windowTitle());
    ui->Image1->setAccessibleDescription(names.join(QStringLiteral(", ")));
}

} // namespace korvell
