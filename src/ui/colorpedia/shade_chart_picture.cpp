/*
 * Paints a shade family's chart straight onto the label on each paint event; SetFamily stores the
 * family and sizes the label to the chart, and until then the label paints as a plain label.
 */
#include "ui/colorpedia/shade_chart_picture.h"

#include "ui/colorpedia/shade_chart.h"
#include "ui/colorpedia/shade_chart_data.h"

#include <QPaintEvent>
#include <QPainter>

namespace korvell {

ShadeChartPicture::ShadeChartPicture(QWidget* parent) : QLabel(parent) {
    // Every pixel of the chart is painted: nothing beneath needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ShadeChartPicture::SetFamily(const ShadeFamily& family) {
    // Only the address is kept, so the family must outlive this label.
    m_family = &family;
    setGeometry(0, 0, family.chartWidth, family.chartHeight);
    update();
}

void ShadeChartPicture::paintEvent(QPaintEvent* event) {
    if (m_family == nullptr) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // Limits drawing to the exposed area.
    painter.setClipRegion(event->region());
    PaintShadeChart(painter, *m_family);
}

} // namespace korvell
