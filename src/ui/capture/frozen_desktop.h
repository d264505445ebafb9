#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QMouseEvent;
class QScreen;
class QTimer;

namespace korvell {

class CaptureOverlay;
class CaptureWaitNotice;
class PresentedWait;
class SnapshotScreen;

// Why the desktop gave neither a picture nor a colour.
enum class FrozenDesktopFailure {
    Unreadable, // it has no way to share the screen, or what it shared could not be read
    NoAnswer,   // it did not answer before the deadline
};

// The desktop frozen as one picture and shown full-screen on every display, pixel for pixel: what
// the main window's capture and the pick from anywhere both work on. It asks the desktop for the
// picture where the screen can be read only so (a Wayland desktop, through its portal), with one
// deadline and one policy for every answer, says that it waits when the desktop takes its time,
// puts its windows up on every display and says which frozen pixel a pointer is over. What the
// pointer and the keys do over it is the session's own.
class FrozenDesktop : public QObject {
    Q_OBJECT
public:
    // How a picture's pixels lie on the displays.
    enum class Layout {
        // Pixel (x, y) is the device pixel (x, y) from the desktop's top-left corner: a live read.
        DevicePixels,
        // The desktop's logical layout stretched over the picture, so displays of any scale
        // factor get their share: a desktop's screenshot.
        Stretched,
    };
    // What the windows show until the picture is in.
    enum class BeforePicture {
        // Nothing at all, not even a background: where nothing else draws there (an X server
        // without a compositing manager), the display goes on showing what it showed.
        Nothing,
        // Fully transparent, with no cursor: the desktop shows through, as a desktop's
        // screenshot then sees it, without the pointer's cursor drawn over the pixel it is on.
        Clear,
    };
    // Makes the window that shows `part` of the picture on `screen` (not shown yet).
    using WindowMaker = std::function<CaptureOverlay*(const QRect& part, QScreen* screen)>;

    // How long a wait lasts before the notice shows: a desktop that answers at once never
    // shows it (nor has it in its picture).
    static constexpr std::chrono::milliseconds kNoticeDelay{400};

    explicit FrozenDesktop(WindowMaker makeWindow, QObject* parent = nullptr);
    ~FrozenDesktop() override;

    // Asks the desktop for its picture. The one policy for its answers: a picture comes as
    // PictureCame. Where the desktop gives none (the user or the desktop said no, or what it
    // gave could not be read) its own colour picker is asked: a colour comes as ColourPicked,
    // a no as Refused. A desktop with neither, or one that lets the deadline pass, ends in
    // Failed. Exactly one of the four, unless StopWaiting() comes first.
    void Request(SnapshotScreen& snapshots);
    // Whether an answer is still to come.
    bool Waiting() const { return !m_requests.isNull(); }
    // Drops the pending request (its answer will not be told) and the notice.
    void StopWaiting();

    // Where the window `host` covers a display, the part of the picture on that display is shown
    // inside it (by a child that fills it) rather than by a window of its own; null for none.
    void SetHost(QWidget* host) { m_host = host; }

    // The windows over every display for a picture of `pictureSize` laid out as `layout`
    // (`origin`: the screen point the picture's pixel (0, 0) shows, for DevicePixels). False,
    // with no window, where no display shows any of it.
    bool ShowWindows(QSize pictureSize, Layout layout, BeforePicture before,
                     QPoint origin = QPoint());
    // Runs `then` once the desktop shows every window (see PresentedWait).
    void WhenPresented(std::function<void()> then);
    // Puts the picture into the windows; a Stretched picture of another size than expected is
    // laid out anew.
    void PutPictureIn(const QImage& picture);
    // Closes the windows and the notice and drops a pending request.
    void Close();

    std::vector<CaptureOverlay*> Windows() const;
    // The window `watched` is, as a widget or as its window system window; null for none.
    CaptureOverlay* WindowOf(const QObject* watched) const;
    const QImage& Picture() const { return m_picture; }

    // The frozen pixel under a point of the desktop in Qt's global coordinates.
    std::optional<QPoint> PixelAt(QPointF global) const;
    // The frozen pixel a pointer event is over. An event on one of the windows says exactly
    // where it is, in the window's own coordinates. Qt then hands the same event on to the widget
    // that took a press with its place on the desktop rounded to whole pixels (a Wayland
    // pointer's place has fractions), which may be the next pixel: that second delivery gives
    // nothing.
    std::optional<QPoint> PixelOf(const QObject* watched, const QMouseEvent& mouse);

signals:
    void PictureCame(const QImage& picture);
    void ColourPicked(QColor colour);
    void Refused();
    void Failed(FrozenDesktopFailure failure);
    // The user chose Cancel on the notice.
    void NoticeCancelled();

private:
    void PickThroughDesktop(SnapshotScreen& snapshots);
    QObject* NewRequestOwner();
    void ShowNotice();
    void CloseNotice();
    void CloseWindows();
    QRect PartOf(const QScreen* screen) const;

    WindowMaker m_makeWindow;
    QPointer<QWidget> m_host;
    QTimer* m_noticeDelay = nullptr;
    QPointer<CaptureWaitNotice> m_notice;
    QPointer<QObject> m_requests; // deleting it drops the desktop's pending answers
    std::vector<std::pair<QPointer<CaptureOverlay>, QScreen*>> m_windows;
    QImage m_picture;
    QSize m_pictureSize; // the picture's, also while it is still to come
    Layout m_layout = Layout::Stretched;
    QPoint m_origin;
    PresentedWait* m_presented = nullptr;
    // The time stamp and kind of the last pointer event placed exactly on a window.
    std::optional<std::pair<quint64, int>> m_exactlyPlaced;
};

} // namespace korvell
