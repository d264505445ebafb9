#pragma once

#include <string>

namespace korvell {

// The desktop shell: opens a document (or program) with the action the desktop associates with
// its type, as a double-click in the file manager would. Nothing is ever reported to the user.
class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // `path` is a local file path in UTF-8. True when a handler was started for it; false when
    // the file does not exist or nothing could open it.
    virtual bool OpenDocument(const std::string& path) = 0;
};

} // namespace korvell
