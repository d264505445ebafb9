// The picture container's commands: loading a picture into p1, saving p1 and the current colour
// as bitmap files, and the web-safe switch.
#include "ui/main_window/form1.h"
#include "ui_form1.h"

namespace korvell {

void Form1::ConnectPictureCommands() {}

} // namespace korvell
