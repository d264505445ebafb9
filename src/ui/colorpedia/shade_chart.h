#pragma once

#include "ui/colorpedia/shade_chart_data.h"

#include <QImage>
#include <QRect>

#include <vector>

class QPainter;

namespace korvell {

// A family's chart as drawn: the picture, where each swatch lies in it (in the family's swatch
// order) and the first row below the drawn content.
struct ShadeChart {
    QImage image;
    std::vector<QRect> swatches;
    int contentBottom = 0;
};

// Where each swatch of a family's chart lies, in the family's swatch order.
std::vector<QRect> ShadeSwatchRects(const ShadeFamily& family);

// Paints a family's chart at the painter's origin: on a white ground the heading in the family's
// colour over a thin rule, the swatches in rows with their names centred above them, then
// "Color Information:" and the family's paragraph. Each swatch rectangle is filled with exactly
// its table value. Returns the first row below the painted content.
int PaintShadeChart(QPainter& painter, const ShadeFamily& family);

// The chart drawn into a picture of its natural size.
ShadeChart DrawShadeChart(const ShadeFamily& family);

} // namespace korvell
