// Compiled with the windows' include folders and flags (korvell_ui), this must not compile: a
// backend header reached by a relative path refuses to compile outside the targets that link the
// backends.
#include "../../src/backends/platform/qt/qt_clipboard.h"
