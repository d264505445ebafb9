/*
 * A group box on a white background, painted by hand. It draws a grey border whose top line passes
 * through the caption's middle, then draws the caption over a patch of background that hides that
 * line behind the text.
 */
#include "ui/widgets/classic_frame.h"

#include <QPainter>

namespace korvell {

namespace {
const QColor kBorderColour(0xb4, 0xb4, 0xb4);
constexpr int kCaptionLeft = 8;
constexpr int kCaptionPadding = 1;
} // namespace

ClassicFrame::ClassicFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
}

void ClassicFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // Half the font height puts the top line at the caption's vertical middle; for a 16-pixel
    // font, that is y 8.
    const int lineY = metrics.height() / 2;
    painter.setPen(kBorderColour);
    painter.drawRect(QRect(0, lineY, width() - 1, height() - lineY - 1));

    const QString caption = title();
    // Without a caption, the border stays whole and nothing is drawn over it.
    if (caption.isEmpty()) {
        return;
    }
    // The patch starts at 7, one pixel before the caption offset of 8, and is two pixels wider
    // than the text, so the line stops one pixel short on each side.
    const QRect captionRect(kCaptionLeft - kCaptionPadding, 0,
                            metrics.horizontalAdvance(caption) + 2 * kCaptionPadding,
                            metrics.height());
    painter.fillRect(captionRect, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(captionRect, Qt::AlignCenter, caption);
}

} // namespace korvell
