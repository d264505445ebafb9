#pragma once

#include <QPen>
#include <QWidget>

#include <vector>

namespace korvell {

// A marker drawn as rectangle outlines over another widget's cell, which lets the pointer through
// to the widget below and takes no keyboard focus.
class OutlineMarker : public QWidget {
public:
    // One outline: its pen, and how far each edge lies inside the marker's rectangle.
    struct Outline {
        QPen pen;
        QMarginsF inset;
    };

    OutlineMarker(std::vector<Outline> outlines, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Outline> m_outlines;
};

// The palette editor's hover marker: a grey outline over one grid cell.
class MarkerShape : public OutlineMarker {
public:
    explicit MarkerShape(QWidget* parent = nullptr);
};

// The keyboard's cell marker on a palette grid: a black and a white outline, one inside the
// other, so that it shows on any colour. Hidden until a cell is chosen from the keyboard.
class CellMarker : public OutlineMarker {
public:
    explicit CellMarker(QWidget* parent = nullptr);
};

} // namespace korvell
