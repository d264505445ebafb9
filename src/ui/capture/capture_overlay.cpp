/*
 * Shows a whole-desktop picture, frozen, in a frameless top window over one display. PartOfScreen
 * maps the display's logical geometry to a rectangle of that picture. The constructor, or later
 * SetDesktop, stores the picture and that rectangle. paintEvent stretches the rectangle over the
 * whole window, and DesktopPixel maps window points back to picture pixels by the same ratio.
 * ClearUntilPicture, called before the window first shows, keeps it transparent and cursorless
 * until SetDesktop brings the picture.
 */
#include "ui/capture/capture_overlay.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QtMath>

namespace korvell {

CaptureOverlay::CaptureOverlay(const QImage& desktop, const QRect& part, QScreen* screen)
    // A window the desktop manages (not one that bypasses it): on Xwayland only such a window
    // gets the keyboard, and the pointer after the main window went.
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_desktop(desktop), m_part(part) {
    setObjectName(QStringLiteral("CaptureOverlay"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    if (screen != nullptr) {
        setScreen(screen);
        setGeometry(screen->geometry());
    }
}

QRect CaptureOverlay::PartOfScreen(QSize pictureSize, const QScreen* screen) {
    if (screen == nullptr) {
        return {};
    }
    const QRect desktop = screen->virtualGeometry();
    if (desktop.isEmpty()) {
        return {};
    }
    // Picture pixels per logical pixel. For example, a 3840 x 1080 picture of a 1920 x 540 desktop
    // gives sx = sy = 2.
    const double sx = double(pictureSize.width()) / desktop.width();
    const double sy = double(pictureSize.height()) / desktop.height();
    const QRect g = screen->geometry().translated(-desktop.topLeft());
    const int left = qRound(g.left() * sx);
    const int top = qRound(g.top() * sy);
    // Edges are rounded rather than the width, so two displays that touch share one edge value.
    // For example, a display at x 960 that is 960 wide gives left = 1920 and right = 3840, and the
    // next display starts at 3840 with no gap or overlap.
    const int right = qRound((g.left() + g.width()) * sx);
    const int bottom = qRound((g.top() + g.height()) * sy);
    // Clipped to the picture, so a display the picture does not fully cover gets only the pixels
    // that exist.
    return QRect(left, top, right - left, bottom - top).intersected(QRect({}, pictureSize));
}

void CaptureOverlay::SetDesktop(const QImage& desktop, const QRect& part) {
    m_desktop = desktop;
    m_part = part;
    if (m_clearUntilPicture) {
        setCursor(Qt::CrossCursor);
    }
    setUpdatesEnabled(true);
    update();
}

void CaptureOverlay::ClearUntilPicture() {
    m_clearUntilPicture = true;
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(NoCursor());
}

QCursor CaptureOverlay::NoCursor() {
    QPixmap nothing(16, 16);
    nothing.fill(Qt::transparent);
    return QCursor(nothing, 0, 0);
}

QPoint CaptureOverlay::DesktopPixel(QPointF local) const {
    // A window of zero size would divide by zero, so it maps every point to the part's corner.
    if (width() <= 0 || height() <= 0) {
        return m_part.topLeft();
    }
    // Flooring keeps a point inside the pixel it lies on. For example, with a part of width 1920
    // in a window 960 wide, x = 10.7 gives 21.4, which is picture pixel 21.
    const int x = qFloor(local.x() * m_part.width() / width());
    const int y = qFloor(local.y() * m_part.height() / height());
    return m_part.topLeft() + QPoint(x, y);
}

void CaptureOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Without a picture, Source mode writes transparent pixels outright instead of blending over
    // what is there.
    if (m_desktop.isNull()) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        return;
    }
    painter.drawImage(rect(), m_desktop, m_part); // nearest neighbour: no smoothing hint
}

} // namespace korvell
