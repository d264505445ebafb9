// Compiled with the windows' include folders and flags (korvell_ui), this must not compile: the
// backends' headers are not on that include path.
#include "platform/qt/qt_clipboard.h"
