#pragma once

#include "platform/desktop_shell.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace korvell::test {

// Records every document the program asks the desktop to open instead of opening it. `opens`
// is what each request answers; `throws` makes a request fail by throwing, as a broken desktop
// service might.
class RecordingDesktopShell : public DesktopShell {
public:
    bool OpenDocument(const std::string& path) override {
        opened.push_back(path);
        if (throws) {
            throw std::runtime_error("desktop shell unavailable");
        }
        return opens;
    }

    std::vector<std::string> opened;
    bool opens = true;
    bool throws = false;
};

} // namespace korvell::test
