#pragma once

#include "platform/screen_source.h"

#include <QList>

#include <cstdint>
#include <functional>
#include <vector>

namespace korvell {

// A desktop made of a picture, for tests: its pixel (x, y) is the screen pixel (x, y), the
// displays are rectangles of it (by default one covering the picture), and the pointer, the
// buttons and the window-under-point answer are whatever the test sets.
class FakeScreenSource final : public ScreenSource {
public:
    FakeScreenSource() = default;
    explicit FakeScreenSource(const QImage& desktop) { SetDesktop(desktop); }

    void SetDesktop(const QImage& desktop);
    void SetScreens(const QList<QRect>& screens) { m_screens = screens; }
    void SetPointer(QPoint position) { m_pointer = position; }
    void SetButtons(Qt::MouseButtons buttons) { m_buttons = buttons; }
    void SetReadable(bool readable) { m_readable = readable; }
    void SetRefuseCopies(bool refuse) { m_refuseCopies = refuse; }
    // Replaces the window-under-point test; by default it asks Qt which widget is there.
    void SetWidgetAt(std::function<bool(const QWidget&, QPoint)> test) {
        m_widgetAt = std::move(test);
    }

    // How many stretched copies were made, and the rectangle of the last one.
    int CopyCount() const { return m_copyCount; }
    QRect LastSource() const { return m_lastSource; }

    bool CanReadScreen() const override { return m_readable && !m_desktop.isNull(); }
    QRect DesktopRect() const override;
    QPoint PointerPosition() const override { return m_pointer; }
    Qt::MouseButtons ButtonState() const override { return m_buttons; }
    bool IsWidgetAt(const QWidget& widget, QPoint screenPoint) const override;
    bool StretchCopy(const QRect& source, QImage& destination) override;

private:
    QImage m_desktop;
    QList<QRect> m_screens;
    QPoint m_pointer;
    Qt::MouseButtons m_buttons;
    bool m_readable = true;
    bool m_refuseCopies = false;
    std::function<bool(const QWidget&, QPoint)> m_widgetAt;
    int m_copyCount = 0;
    QRect m_lastSource;
    std::vector<std::uint32_t> m_buffer;
};

} // namespace korvell
