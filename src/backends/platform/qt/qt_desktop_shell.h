#pragma once

// A desktop backend: only what links korvell_platform_backends (the program's composition root,
// the tests that need a real backend, the benchmarks) includes it; the windows take the service
// through its interface in src/platform.
#ifndef KORVELL_PLATFORM_BACKENDS
#error "a backend header outside the targets that link korvell_platform_backends"
#endif
#include <korvell/backends_linked.h> // found only where the backends are linked

#include "platform/desktop_shell.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace korvell {

// Whether the desktop names a default application for a MIME type (asked through
// `xdg-mime query default`); false where it cannot tell.
bool DesktopHasHandlerFor(const QString& mimeType);

// Opens documents through QDesktopServices. Compiled help (.chm) has no handler on most Linux
// desktops: where none is registered, the same pages shipped as HTML beside it
// ("help/index.html" in the document's folder) open in the browser instead.
class QtDesktopShell final : public DesktopShell {
public:
    using HandlerQuery = std::function<bool(const QString& mimeType)>;
    using UrlOpener = std::function<bool(const QUrl& url)>;

    // The real desktop; tests hand in their own query and opener.
    QtDesktopShell();
    QtDesktopShell(HandlerQuery hasHandler, UrlOpener open);

    bool OpenDocument(const std::string& path) override;

    // The file that opening `path` shows: the HTML pages for compiled help without a viewer.
    QString DocumentToOpen(const QString& path) const;

private:
    bool HasCompiledHelpViewer() const;

    HandlerQuery m_hasHandler;
    UrlOpener m_open;
};

} // namespace korvell
