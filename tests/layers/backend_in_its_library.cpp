// The same includes where the backends are linked: they compile, so the two probes beside this
// file fail only because they are compiled where no backend belongs.
#include "../../src/backends/platform/qt/qt_clipboard.h"
#include "platform/qt/qt_clipboard.h"
