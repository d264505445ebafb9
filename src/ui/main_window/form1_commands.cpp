// The main window's remaining commands: invert, the colour table, Colorpedia and help.
#include "ui/main_window/form1.h"
#include "ui_form1.h"

namespace korvell {

void Form1::ConnectCommands() {}

} // namespace korvell
