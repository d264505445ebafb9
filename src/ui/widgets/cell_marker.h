#pragma once

#include <QWidget>

namespace korvell {

// The keyboard's cell marker on a palette grid: a black and a white outline, one inside the
// other, so that it shows on any colour; the pointer passes through it to the grid.
class CellMarker : public QWidget {
public:
    explicit CellMarker(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace korvell
