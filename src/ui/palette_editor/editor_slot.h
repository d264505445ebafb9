#pragma once

#include "ui/palette_editor/frmnew.h"

#include <QPointer>

namespace korvell {

// Holds the palette editor window while it exists. The window is created on demand, destroys
// itself when the user closes it (the slot then reads empty), and is destroyed with the slot.
class EditorSlot {
public:
    EditorSlot() = default;
    EditorSlot(const EditorSlot&) = delete;
    EditorSlot& operator=(const EditorSlot&) = delete;
    ~EditorSlot() { delete m_window.data(); }

    frmnew* Get() const { return m_window.data(); }
    void Set(frmnew* window) { m_window = window; }

private:
    QPointer<frmnew> m_window;
};

} // namespace korvell
