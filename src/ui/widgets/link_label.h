#pragma once

#include <QLabel>

namespace korvell {

// A text label that acts as a command: a left-button press and release on it is one Click.
// Link styling (underline, colour, hand cursor) is set by the window that places it.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text = QString(), QWidget* parent = nullptr);

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace korvell
