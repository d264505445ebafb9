// korvell-clipboard-keeper: keeps a picked colour's code on the X clipboard after the picker
// has ended, as small as a clipboard owner can be. It reads the text from standard input, takes
// the clipboard, answers "owned" on standard output once it has it, and serves pastes until
// another program takes the clipboard.

#include "clipboard_keeper/x11_selection_owner.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

int main() {
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    korvell::X11SelectionOwner owner(std::move(text));
    if (!owner.Take()) {
        std::fputs("no clipboard\n", stdout);
        return 1;
    }
    std::fputs("owned\n", stdout);
    std::fclose(stdout); // the picker waits for this answer only
    owner.Serve();
    return 0;
}
