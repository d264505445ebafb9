#pragma once

// A desktop backend: only what links korvell_platform_backends (the program's composition root,
// the tests that need a real backend, the benchmarks) includes it; the windows take the service
// through its interface in src/platform.
#ifndef KORVELL_PLATFORM_BACKENDS
#error "a backend header outside the targets that link korvell_platform_backends"
#endif
#include <korvell/backends_linked.h> // found only where the backends are linked

#include "platform/message_boxes.h"

namespace korvell {

// QMessageBox, modal, over its owner's window while that is on the screen and otherwise in the
// middle of the screen.
class QtMessageBoxes final : public MessageBoxes {
public:
    MessageAnswer Show(const MessageRequest& request) override;
};

} // namespace korvell
