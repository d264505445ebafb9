// korvell-clipboard-keeper: keeps a picked colour's code on the clipboard after the picker has
// ended, as small as a clipboard owner can be. It reads the text from standard input, takes the
// clipboard, answers "owned" on standard output once it has it, and serves pastes until another
// program takes the clipboard.
//
//   korvell-clipboard-keeper            the X clipboard of the display named by DISPLAY
//   korvell-clipboard-keeper --wayland  the Wayland clipboard of the compositor named by
//                                       WAYLAND_DISPLAY

#include "clipboard_keeper/wayland_selection_owner.h"
#include "clipboard_keeper/x11_selection_owner.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

namespace {

template <typename Owner> int Keep() {
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    Owner owner(std::move(text));
    if (!owner.Take()) {
        std::fputs("no clipboard\n", stdout);
        return 1;
    }
    std::fputs("owned\n", stdout);
    std::fclose(stdout); // the picker waits for this answer only
    owner.Serve();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 1) {
        return Keep<korvell::X11SelectionOwner>();
    }
    if (argc == 2 && std::strcmp(argv[1], "--wayland") == 0) {
        return Keep<korvell::WaylandSelectionOwner>();
    }
    std::fprintf(stderr, "usage: %s [--wayland] < text\n", argv[0]);
    return 2;
}
