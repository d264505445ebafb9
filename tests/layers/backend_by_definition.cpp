// Compiled with the windows' include folders and flags (korvell_ui), this must not compile: the
// backends' definition made by hand gets past the backend header's first check, but the header it
// then needs is on the include path only where the backends are linked.
#define KORVELL_PLATFORM_BACKENDS
#include "../../src/backends/platform/qt/qt_clipboard.h"
