#pragma once

#include "platform/screen_source.h"

namespace korvell {

// A desktop whose screen cannot be read (no X server): every capture is refused.
class NullScreenSource final : public ScreenSource {
public:
    bool CanReadScreen() const override { return false; }
    QRect DesktopRect() const override { return {}; }
    QPoint PointerPosition() const override { return {}; }
    Qt::MouseButtons ButtonState() const override { return Qt::NoButton; }
    bool IsWidgetAt(const QWidget&, QPoint) const override { return false; }
    bool StretchCopy(const QRect&, QImage&) override { return false; }
};

} // namespace korvell
