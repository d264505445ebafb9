#include "platform/qt/qt_clipboard.h"

#include "platform/keeper/keeper_program.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

namespace korvell {

namespace {
QClipboard* SystemClipboard() {
    return QGuiApplication::instance() != nullptr ? QGuiApplication::clipboard() : nullptr;
}
} // namespace

QtClipboard::QtClipboard(DesktopKind::Display display) : m_display(display) {}

void QtClipboard::Clear() noexcept {
    try {
        if (QClipboard* clipboard = SystemClipboard()) {
            clipboard->clear(QClipboard::Clipboard);
        }
    } catch (...) {
        // A clipboard that cannot be used leaves things as they are.
    }
}

void QtClipboard::SetText(const QString& text) noexcept {
    try {
        if (QClipboard* clipboard = SystemClipboard()) {
            clipboard->setText(text, QClipboard::Clipboard);
        }
    } catch (...) {
        // As above: nothing to do but carry on.
    }
}

ClipboardKeeping QtClipboard::SetTextBeyondExit(const QString& text) noexcept {
    try {
        // The keeper first, and this program's clipboard only where no keeper took it: a claim of
        // ours reaching the desktop after the keeper's would take the clipboard back from it, and
        // go with this program (KWin applies a claim 1 to 20 ms late).
        const std::string keeper = QFile::encodeName(QCoreApplication::applicationDirPath() +
                                                     QStringLiteral("/korvell-clipboard-keeper"))
                                       .toStdString();
        for (const KeeperSide side : KeeperSidesFor(m_display)) {
            if (HandToKeeperProgram(keeper, side, text.toStdString())) {
                return ClipboardKeeping::ByKeeper;
            }
        }
        QClipboard* clipboard = SystemClipboard();
        if (clipboard == nullptr) {
            return ClipboardKeeping::Not;
        }
        clipboard->setText(text, QClipboard::Clipboard);
        return clipboard->ownsClipboard() ? ClipboardKeeping::WhileThisRuns : ClipboardKeeping::Not;
    } catch (...) {
        return ClipboardKeeping::Not;
    }
}

} // namespace korvell
