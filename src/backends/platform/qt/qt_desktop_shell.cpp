#include "platform/qt/qt_desktop_shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace korvell {

namespace {

// The two names desktops give compiled HTML help.
constexpr const char* kCompiledHelpTypes[] = {"application/vnd.ms-htmlhelp", "application/x-chm"};

// A short wait: the question is asked while the user waits for the help to appear.
constexpr int kQueryTimeoutMs = 2000;

bool IsCompiledHelp(const QString& path) {
    return path.endsWith(QLatin1String(".chm"), Qt::CaseInsensitive);
}

} // namespace

bool DesktopHasHandlerFor(const QString& mimeType) {
    QProcess process;
    // Run directly, not through a shell: the type is passed as one argument.
    process.start(QStringLiteral("xdg-mime"),
                  {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!process.waitForStarted(kQueryTimeoutMs)) {
        return false; // no xdg-utils: nobody can say there is a handler
    }
    if (!process.waitForFinished(kQueryTimeoutMs)) {
        process.kill();
        process.waitForFinished(kQueryTimeoutMs);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
           !process.readAllStandardOutput().trimmed().isEmpty();
}

QtDesktopShell::QtDesktopShell()
    : QtDesktopShell(&DesktopHasHandlerFor,
                     [](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

QtDesktopShell::QtDesktopShell(HandlerQuery hasHandler, UrlOpener open)
    : m_hasHandler(std::move(hasHandler)), m_open(std::move(open)) {}

bool QtDesktopShell::HasCompiledHelpViewer() const {
    for (const char* type : kCompiledHelpTypes) {
        if (m_hasHandler && m_hasHandler(QLatin1String(type))) {
            return true;
        }
    }
    return false;
}

QString QtDesktopShell::DocumentToOpen(const QString& path) const {
    if (!IsCompiledHelp(path)) {
        return path;
    }
    const QString pages = QFileInfo(path).dir().filePath(QStringLiteral("help/index.html"));
    if (!QFileInfo(pages).isFile() || HasCompiledHelpViewer()) {
        return path;
    }
    return pages;
}

bool QtDesktopShell::OpenDocument(const std::string& path) {
    try {
        if (path.empty() || !m_open) {
            return false;
        }
        const QString document = DocumentToOpen(QString::fromStdString(path));
        // A missing file would have the desktop's handler report an error window of its own.
        if (!QFileInfo::exists(document)) {
            return false;
        }
        return m_open(QUrl::fromLocalFile(QFileInfo(document).absoluteFilePath()));
    } catch (...) {
        return false;
    }
}

} // namespace korvell
