#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <Qt>

#include <chrono>
#include <functional>

namespace korvell {

// A screen that lets no program read it live (a Wayland session, or an X server that Xwayland
// serves): a picture of the whole desktop is asked for once, and a capture then copies from that
// frozen picture as another desktop copies from its screen. Where no picture is given, the
// desktop may still let the user pick one colour with its own tool.
//
// Between Freeze() and Thaw() the screen source's pixels are the frozen picture's (its pixel
// (x, y) is the desktop's pixel (x, y)), and the pointer is wherever the capture last saw it.
class SnapshotScreen {
public:
    enum class Outcome {
        Done,        // a picture or a colour came
        Refused,     // the user or the desktop said no
        Unavailable, // the desktop has no such service, or its answer could not be read
        NoAnswer,    // nothing came before the deadline
    };
    using ScreenshotDone = std::function<void(Outcome, const QImage&)>;
    using ColourDone = std::function<void(Outcome, QColor)>;

    virtual ~SnapshotScreen() = default;

    // The one deadline of a request: whatever the desktop does meanwhile, `done` runs by then.
    virtual void SetTimeout(std::chrono::milliseconds timeout) = 0;

    // Asks for a picture of the whole desktop without a dialog. `done` runs once, later, unless
    // `context` is deleted first (which drops the request).
    virtual void TakeScreenshot(QObject* context, ScreenshotDone done) = 0;
    // Whether the picture may hold the pointer's cursor over the pixel the pointer is on (KDE's
    // portal draws it in), where the user would pick the cursor instead of the desktop.
    virtual bool PictureMayShowCursor() const = 0;
    // Asks the desktop to let the user pick one colour of the screen with its own tool; the
    // user takes their time, so this request waits ten times the deadline.
    virtual void PickColour(QObject* context, ColourDone done) = 0;

    // The picture the capture copies from, and where the pointer and the buttons are over it.
    virtual void Freeze(const QImage& desktop) = 0;
    virtual void Thaw() = 0;
    virtual bool Frozen() const = 0;
    virtual const QImage& FrozenImage() const = 0;
    virtual void SetPointer(QPoint desktopPixel) = 0;
    virtual void SetButtons(Qt::MouseButtons buttons) = 0;
};

} // namespace korvell
