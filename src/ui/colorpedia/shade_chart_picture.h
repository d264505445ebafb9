#pragma once

#include <QLabel>

class QPaintEvent;

namespace korvell {

struct ShadeFamily;

// The picture of a shade window (`Image1`): a family's chart at its natural size. It paints the
// chart straight into the window whenever it is exposed instead of keeping a picture of it, so an
// open shade window costs little more memory than an empty one.
class ShadeChartPicture : public QLabel {
    Q_OBJECT
public:
    explicit ShadeChartPicture(QWidget* parent = nullptr);

    // The family whose chart is shown; the label takes the chart's natural size.
    void SetFamily(const ShadeFamily& family);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ShadeFamily* m_family = nullptr;
};

} // namespace korvell
