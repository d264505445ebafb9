#pragma once

#include <QGroupBox>

namespace korvell {

// A captioned frame drawn the classic way: a thin grey border whose top line runs through the
// middle of the caption, on a white background. Painted by hand rather than through a style
// sheet, because a style sheet on a frame makes every control inside it paint through the much
// slower style-sheet style.
class ClassicFrame : public QGroupBox {
public:
    explicit ClassicFrame(const QString& caption, QWidget* parent = nullptr);
    // The form of the constructor Designer forms call.
    explicit ClassicFrame(QWidget* parent) : ClassicFrame(QString(), parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace korvell
