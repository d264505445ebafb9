#pragma once

#include "platform/screen_source.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace korvell {

// The screen of a desktop that lets no program read it (a Wayland session), reached through the
// desktop portal: a screenshot of the whole desktop is asked for once, and a capture then copies
// from that frozen picture as another desktop copies from its screen. Where no screenshot is
// given, the portal may still let the user pick one colour.
//
// Between Freeze() and Thaw() the source's pixels are the frozen picture's (its pixel (x, y) is
// the desktop's pixel (x, y)), and the pointer is wherever the capture's overlay last saw it.
class PortalScreenSource : public ScreenSource {
public:
    enum class Outcome {
        Done,        // a screenshot or a colour came
        Refused,     // the user or the portal said no (responses 1 and 2)
        Unavailable, // the portal has no such method, or its answer could not be read
        NoAnswer,    // nothing came in time
    };
    using ScreenshotDone = std::function<void(Outcome, const QImage&)>;
    using ColourDone = std::function<void(Outcome, QColor)>;

    // How long a request may wait for the portal's answer.
    virtual void SetTimeout(std::chrono::milliseconds timeout) = 0;

    // Asks for a screenshot of the whole desktop without the portal's own dialog. `done` runs
    // once, later, unless `context` is deleted first.
    virtual void TakeScreenshot(QObject* context, ScreenshotDone done) = 0;
    // Asks the portal to let the user pick one colour of the screen.
    virtual void PickColour(QObject* context, ColourDone done) = 0;

    // The picture the capture copies from, and where the pointer is over it.
    virtual void Freeze(const QImage& desktop) = 0;
    virtual void Thaw() = 0;
    virtual bool Frozen() const = 0;
    virtual const QImage& FrozenImage() const = 0;
    virtual void SetPointer(QPoint desktopPixel) = 0;
    virtual void SetButtons(Qt::MouseButtons buttons) = 0;
};

// A portal source on the session bus, or on the bus at `busAddress` when one is given.
std::unique_ptr<PortalScreenSource> CreatePortalScreenSource(const QString& busAddress = {});

// Whether the desktop portal is on the session bus (running, or started on demand).
bool DesktopPortalPresent();

} // namespace korvell
