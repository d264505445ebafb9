// Compiled with the windows' include folders and flags (korvell_ui), this must not compile: the
// composition root is a layer above the windows, and not on their include path.
#include "app/pick_mode.h"
