#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace korvell {

namespace {
QClipboard* SystemClipboard() {
    return QGuiApplication::instance() != nullptr ? QGuiApplication::clipboard() : nullptr;
}
} // namespace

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

} // namespace korvell
