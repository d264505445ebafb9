#pragma once

// A desktop backend: only what links korvell_platform_backends (the program's composition root,
// the tests that need a real backend, the benchmarks) includes it; the windows take the service
// through its interface in src/platform.
#ifndef KORVELL_PLATFORM_BACKENDS
#error "a backend header outside the targets that link korvell_platform_backends"
#endif
#include <korvell/backends_linked.h> // found only where the backends are linked

#include "platform/clipboard.h"
#include "platform/desktop_kind.h"

namespace korvell {

// The system clipboard (on X11 the CLIPBOARD selection) through QClipboard. A text meant to
// outlast the program goes to korvell-clipboard-keeper, beside the program, on the clipboard that
// `display`'s session keeps best (KeeperSidesFor); where none takes it, to QClipboard.
class QtClipboard final : public Clipboard {
public:
    explicit QtClipboard(DesktopKind::Display display = DesktopKind::Display::Other);
    void Clear() noexcept override;
    void SetText(const QString& text) noexcept override;
    ClipboardKeeping SetTextBeyondExit(const QString& text) noexcept override;

private:
    DesktopKind::Display m_display;
};

} // namespace korvell
