#pragma once

#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

class QScreen;

namespace korvell {

// The frozen desktop shown over one display during a capture from a screenshot: the part of the
// picture that shows that display, drawn pixel for pixel at the display's scale, with the
// crosshair. The capture watches the pointer and the keys over it.
class CaptureOverlay : public QWidget {
    Q_OBJECT
public:
    // `part` is the rectangle of `desktop` that shows `screen`.
    CaptureOverlay(const QImage& desktop, const QRect& part, QScreen* screen);

    // The picture's pixel under a point of this window.
    QPoint DesktopPixel(QPointF local) const;
    const QRect& Part() const { return m_part; }
    // The whole picture this window shows a part of.
    const QImage& Desktop() const { return m_desktop; }
    // Puts the picture in (and the part of it this window shows), for a window shown before it
    // was there: such a window, with its updates off, draws nothing and leaves what the display
    // showed (an X window's background is none); cleared, it lets the desktop show through.
    void SetDesktop(const QImage& desktop, const QRect& part);
    // Until the picture is in, the window is fully transparent and shows no cursor, so that a
    // picture the desktop takes meanwhile shows the desktop as it is, without the pointer's
    // cursor over the pixel it points at. Called before the window first shows.
    void ClearUntilPicture();

    // A cursor whose every pixel is transparent, not Qt::BlankCursor: Qt's Wayland platform asks
    // the compositor to hide the cursor for that only on a change of shape, and until then the
    // desktop's own cursor stays over the window (and in KDE's pictures of the desktop).
    static QCursor NoCursor();

    // The rectangle of a whole-desktop picture of `pictureSize` that shows `screen`: the desktop's
    // logical layout stretched over the picture, so displays of any scale factor get their share.
    static QRect PartOfScreen(QSize pictureSize, const QScreen* screen);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_desktop; // the whole picture, shared with the capture's (not copied)
    QRect m_part;
    bool m_clearUntilPicture = false;
};

} // namespace korvell
