#pragma once

#include "ui/colorpedia/shade_chart_data.h"

#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
namespace Ui {
class ShadeWindow;
}

namespace korvell {

class SystemColours;

// One colour family's shade window: its chart shown at its natural size at the top-left corner,
// clipped by the window, which is 542 px wide and as tall as the family's table row. The window
// has no commands; colours are taken from it with the main window's screen capture.
// Closing the window destroys it.
class ShadeWindow : public QWidget {
    Q_OBJECT
public:
    ShadeWindow(const ShadeFamily& family, SystemColours& systemColours, QWidget* parent = nullptr);
    ~ShadeWindow() override;

    const ShadeFamily& Family() const { return m_family; }
    // Where each swatch of the chart lies in the window, in the family's swatch order.
    const std::vector<QRect>& SwatchRects() const { return m_swatches; }

private:
    // What the form cannot say: the background's system colour and the chart itself.
    void ApplyClassicLook(SystemColours& systemColours);

    std::unique_ptr<Ui::ShadeWindow> ui;
    const ShadeFamily& m_family;
    std::vector<QRect> m_swatches;
};

} // namespace korvell
