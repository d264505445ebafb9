#pragma once

#include "colour/code_notation.h"
#include "platform/desktop_kind.h"
#include "ui/capture/frozen_desktop.h"
#include "ui/pick/magnifier.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWindow>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QTimer;

namespace korvell {

class PickOverlay;
class ScreenSource;

// One pick of a colour from anywhere on the screen, with no window of the program's own: the
// desktop is frozen (read once where the screen can be read live, one picture of it where it
// can be read only so) and shown full-screen on every display, pixel for pixel; a magnifier
// follows the pointer with the code of the pixel under it. A left click or Enter picks, Escape
// or a right click cancels, the wheel changes the enlargement and the arrow keys move the pick
// point one device pixel (ten with Shift). Where the desktop is taken as a picture, its windows
// are up before the picture comes: a click or Enter meanwhile picks as soon as it is in. Where
// the desktop gives no picture, its own colour picker is asked instead; while the desktop takes
// its time a notice offers Cancel. On an X server the pick takes the keyboard and the pointer
// for its life, so that its keys and clicks reach it whichever window has the focus. Ends with
// exactly one of the three signals.
class PickSession : public QObject {
    Q_OBJECT
public:
    // `notation`: the notation the codes are written in; `desktop`: the desktop the windows are
    // on.
    PickSession(ScreenSource& screen, CodeNotation notation, DesktopKind desktop = {},
                QObject* parent = nullptr);
    ~PickSession() override;

    // `readAtStart`: where given, gives the desktop as a live screen was read at the start (its
    // pixel (0, 0) the screen's), used where it covers the whole desktop. It is called once the
    // frozen desktop's windows are up: until the picture is in they draw nothing, and the display
    // goes on showing what it showed. Where it gives no such picture, the desktop is read here,
    // through those windows. Not given: the desktop is read here before the windows go up.
    void Start(const std::function<QImage()>& readAtStart = {});

    // The frozen desktop's windows while they are shown.
    std::vector<PickOverlay*> Overlays() const;
    // The desktop pixel the magnifier is on.
    QPoint PickPoint() const { return m_pixel; }
    // The frozen desktop the pick works on.
    const FrozenDesktop& Frozen() const { return *m_frozen; }
    const Magnifier& Lens() const { return m_magnifier; }

    // The code of a colour in the session's notation.
    QString CodeOf(QColor colour) const;
    // Whether the pick holds the keyboard and the pointer now (on an X server, once its windows
    // are up and until it ends).
    bool HoldsInput() const { return m_inputHeldBy != nullptr; }

signals:
    void Picked(const QString& code, QColor colour);
    void Cancelled();
    void Failed(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ClearFirst() const;
    void TakeSnapshot();
    void DrawMagnifierOnce() const;
    void OnFailed(FrozenDesktopFailure failure);
    // The windows alone, for a picture of `pictureSize` still to come; false (and Failed) where
    // no display shows any of it.
    bool ShowWindows(QSize pictureSize, FrozenDesktop::Layout layout,
                     FrozenDesktop::BeforePicture before, QPoint origin = QPoint());
    void PutPictureIn(const QImage& desktop);
    PickOverlay* OverlayOf(const QObject* window) const;
    // Puts the pick point on `pixel` at once (a key or a click picks it from then on) and draws
    // the magnifier there once the frozen desktop is on the display: the magnifier's first
    // drawing loads fonts, which would hold the windows back.
    void StartAt(QPoint pixel);
    QPoint Clamped(QPoint pixel) const;
    void MoveTo(QPoint pixel);
    QColor ColourAt(QPoint pixel) const;
    void Pick();
    void Cancel();
    void Finish();
    // Takes the keyboard and the pointer on an X server, trying again until the windows are on
    // the display and no other program holds them (the desktop's own shortcut may, while its key
    // is down); LetInputGo gives them back.
    void HoldInput();
    void LetInputGo();

    ScreenSource& m_screen;
    CodeNotation m_notation;
    DesktopKind m_desktop;
    Magnifier m_magnifier;
    FrozenDesktop* m_frozen = nullptr;
    QPoint m_pixel;
    // Where the pointer was last seen over the windows, in one window's coordinates: a picture
    // that comes later is laid out anew.
    std::optional<std::pair<QPointer<PickOverlay>, QPointF>> m_lastPointer;
    bool m_finished = false;
    bool m_magnifierPending = false;
    bool m_pickWhenIn = false;
    Qt::MouseButton m_pressed = Qt::NoButton; // the button pressed on the windows, if any
    QPointer<QWindow> m_inputHeldBy;          // the window that holds the keyboard and pointer
    QTimer* m_holdRetry = nullptr;
};

} // namespace korvell
