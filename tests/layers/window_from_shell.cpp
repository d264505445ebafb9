// Compiled with the shell's include folders and flags (korvell_shell), this must not compile: the
// windows are a layer above the shell, and not on its include path.
#include "ui/main_window/form1.h"
