#include "shell/window_icons.h"

#include <QFile>
#include <QWidget>

#include <map>

namespace korvell {

QIcon IconGroup(const QString& iconName) {
    // Loaded once and shared for the program's life: every window shows the same group, and
    // reading the pictures of all its sizes is a noticeable part of the start.
    static std::map<QString, QIcon> loaded;
    const auto found = loaded.find(iconName);
    if (found != loaded.end()) {
        return found->second;
    }
    QIcon icon;
    for (const int size : {256, 128, 72, 64, 48, 32, 24, 16}) {
        const QString file = QStringLiteral(":/icons/%1/%2.png").arg(iconName).arg(size);
        if (QFile::exists(file)) {
            icon.addFile(file, QSize(size, size));
        }
    }
    loaded.emplace(iconName, icon);
    return icon;
}

void ApplyWindowIcons(QWidget* window, const QString& iconName, bool alsoOwner) {
    if (window == nullptr) {
        return;
    }
    const QIcon icon = IconGroup(iconName);
    if (icon.isNull()) {
        return;
    }
    // On this desktop an owned window is a Qt child window; its owner chain ends at the first
    // window without a parent window.
    if (alsoOwner) {
        QWidget* top = window->window();
        while (top->parentWidget() != nullptr) {
            top = top->parentWidget()->window();
        }
        top->setWindowIcon(icon);
    }
    window->setWindowIcon(icon);
}

} // namespace korvell
