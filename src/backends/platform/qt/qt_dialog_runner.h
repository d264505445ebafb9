#pragma once

// A desktop backend: only what links korvell_platform_backends (the program's composition root,
// the tests that need a real backend, the benchmarks) includes it; the windows take the service
// through its interface in src/platform.
#ifndef KORVELL_PLATFORM_BACKENDS
#error "a backend header outside the targets that link korvell_platform_backends"
#endif
#include <korvell/backends_linked.h> // found only where the backends are linked

#include "platform/dialog_runner.h"

namespace korvell {

// Qt's own file and colour dialogs (never the desktop's native ones, so they behave the same
// everywhere), modal, parented to the request's owner.
class QtDialogRunner final : public DialogRunner {
public:
    FileDialogAnswer RunFileDialog(const FileDialogRequest& request) override;
    ColourDialogAnswer RunColourDialog(const ColourDialogRequest& request) override;
};

} // namespace korvell
