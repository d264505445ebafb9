#pragma once

#include <QIcon>
#include <QString>

class QWidget;

namespace korvell {

// The icon group `iconName` of the program's resources ("AAA": one image per size; loaded once
// and shared), or a null icon when the resources hold no such group.
QIcon IconGroup(const QString& iconName);

// Gives `window` the program icon in every size (the big icon of the task switcher and the small
// one of the caption bar are both taken from the group). With `alsoOwner` the top of the window's
// owner chain gets it too, so the program's taskbar entry shows it; a window without an owner is
// its own top owner. A missing icon group leaves the windows' icons as they were, silently.
void ApplyWindowIcons(QWidget* window, const QString& iconName, bool alsoOwner);

} // namespace korvell
