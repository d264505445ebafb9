#pragma once

#include <QWidget>

namespace korvell {

// The palette editor's hover marker: a grey rectangle outline over one grid cell that lets the
// pointer through to the grid below.
class MarkerShape : public QWidget {
public:
    explicit MarkerShape(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace korvell
