#pragma once

// A desktop backend: only what links korvell_platform_backends (the program's composition root,
// the tests that need a real backend, the benchmarks) includes it; the windows take the service
// through its interface in src/platform.
#ifndef KORVELL_PLATFORM_BACKENDS
#error "a backend header outside the targets that link korvell_platform_backends"
#endif
#include <korvell/backends_linked.h> // found only where the backends are linked

#include "platform/clipboard.h"

namespace korvell {

// The system clipboard (on X11 the CLIPBOARD selection) through QClipboard.
class QtClipboard final : public Clipboard {
public:
    void Clear() noexcept override;
    void SetText(const QString& text) noexcept override;
};

} // namespace korvell
