#pragma once

namespace korvell {

// Whether the command line asks for a pick from anywhere on the screen (--pick).
bool WantsPickMode(int argc, char** argv);

// `korvell-color-picker --pick [--format N] [--no-copy] [--screen-source S]`: the frozen desktop
// with a magnifier, no other window. The picked colour's code goes to standard output and (unless
// --no-copy) to the clipboard, which keeps it after this returns. Returns the program's exit
// status: 0 picked, 1 cancelled, 2 a usage error or a screen that cannot be read.
int RunPickMode(int argc, char** argv);

} // namespace korvell
