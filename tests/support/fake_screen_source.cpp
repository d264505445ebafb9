/*
 * Implements a test screen source over one RGB32 picture. SetDesktop also resets the display list
 * to the picture's rectangle, DesktopRect is the union of the displays, and StretchCopy composes
 * the source rectangle through ComposeSource and scales it into the destination with
 * StretchNearest.
 */
#include "fake_screen_source.h"

#include "platform/stretch_copy.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace korvell {

void FakeScreenSource::SetDesktop(const QImage& desktop) {
    m_desktop = desktop.convertToFormat(QImage::Format_RGB32);
    m_screens = {m_desktop.rect()};
}

QRect FakeScreenSource::DesktopRect() const {
    QRect all;
    for (const QRect& screen : m_screens) {
        all |= screen;
    }
    return all;
}

bool FakeScreenSource::IsWidgetAt(const QWidget& widget, QPoint screenPoint) const {
    if (m_widgetAt) {
        return m_widgetAt(widget, screenPoint);
    }
    return QApplication::widgetAt(screenPoint) == &widget;
}

bool FakeScreenSource::StretchCopy(const QRect& source, QImage& destination) {
    // The count and rectangle are recorded before any check, so refused copies are counted as
    // well.
    ++m_copyCount;
    m_lastSource = source;
    if (!CanReadScreen() || m_refuseCopies || destination.isNull()) {
        return false;
    }
    const auto read = [this](const QRect& part, std::uint32_t* topLeft, std::int64_t stride) {
        const QRect onPicture = part.intersected(m_desktop.rect());
        // A part reaching outside the picture fails the whole read rather than being clipped.
        if (onPicture != part) {
            return false;
        }
        for (int y = 0; y < part.height(); ++y) {
            const auto* line =
                reinterpret_cast<const std::uint32_t*>(m_desktop.constScanLine(part.top() + y));
            // Copies part.width() pixels of each picture line into row y of the target, with rows
            // stride pixels apart.
            std::copy(line + part.left(), line + part.left() + part.width(), topLeft + y * stride);
        }
        return true;
    };
    if (!ComposeSource(source, m_screens, m_buffer, read)) {
        return false;
    }
    StretchNearest(m_buffer.data(), source.width(), source.height(), destination);
    return true;
}

} // namespace korvell
