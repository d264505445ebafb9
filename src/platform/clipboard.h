#pragma once

#include <QString>

namespace korvell {

// The desktop clipboard as the program uses it: clear it, put plain text on it. A clipboard
// that cannot be used makes both operations do nothing; neither throws.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void Clear() noexcept = 0;
    virtual void SetText(const QString& text) noexcept = 0;
};

} // namespace korvell
