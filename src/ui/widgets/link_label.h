#pragma once

#include <QCursor>
#include <QLabel>

namespace korvell {

// A text label that acts as a command: a left-button press and release on it is one Click, and
// so is Enter or Space while it has the keyboard focus, which it takes with Tab only (a click
// leaves the focus where it was). A dotted frame shows the focus once the keyboard has moved it
// there or acted on the link, not when the focus merely lands on it as its window opens. Link
// styling (underline, colour, hand cursor) is set by the window that places it.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text = QString(), QWidget* parent = nullptr);
    // The form of the constructor Designer forms call.
    explicit LinkLabel(QWidget* parent) : LinkLabel(QString(), parent) {}

    // Runs the command as a click does.
    void Activate() { emit Click(); }

signals:
    void Click();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
    bool m_showFocus = false; // the keyboard brought the focus here
};

// The pointing hand shown over every link of the program.
QCursor HandCursor();

// Dresses a label as a command link: the font underlined, the text in the given colour, the hand
// pointer over it. Every window's links are made through this one function.
void StyleAsLink(QLabel* link, QFont font, const QColor& colour);

} // namespace korvell
