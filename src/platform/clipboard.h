#pragma once

#include <QString>

namespace korvell {

// How a text put on the clipboard to outlast the program is held.
enum class ClipboardKeeping {
    ByKeeper,      // by a small keeper program: it stays whatever becomes of this program
    WhileThisRuns, // by this program: it stays for as long as this program runs
    Not,           // the desktop gave the clipboard neither to a keeper nor to this program
};

// The desktop clipboard as the program uses it: clear it, put plain text on it. A clipboard
// that cannot be used makes these operations do nothing; none throws.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void Clear() noexcept = 0;
    virtual void SetText(const QString& text) noexcept = 0;
    // Puts `text` on the clipboard to stay there once this program has ended (the pick from
    // anywhere ends as soon as it has copied): handed to a keeper program where the desktop lets
    // one hold it, held by this program otherwise.
    virtual ClipboardKeeping SetTextBeyondExit(const QString& text) noexcept = 0;
};

} // namespace korvell
