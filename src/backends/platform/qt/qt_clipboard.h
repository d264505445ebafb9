#pragma once

#include "platform/clipboard.h"

namespace korvell {

// The system clipboard (on X11 the CLIPBOARD selection) through QClipboard.
class QtClipboard final : public Clipboard {
public:
    void Clear() noexcept override;
    void SetText(const QString& text) noexcept override;
};

} // namespace korvell
