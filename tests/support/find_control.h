#pragma once

// The controls of a window, found by their object names. The windows keep their generated forms
// private; the object names (the layout's names) are what tests and benchmarks rely on.

#include <QObject>
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace korvell::test {

// The child of `window` with the object name `name` and the type T. A control that is missing or
// of another type throws, so the test that needs it fails with the name instead of crashing.
template <typename T = QWidget> T* Control(const QObject& window, const QString& name) {
    T* control = window.findChild<T*>(name);
    if (control == nullptr) {
        throw std::logic_error("no control named \"" + name.toStdString() + "\" of type " +
                               T::staticMetaObject.className() + " in " +
                               window.objectName().toStdString());
    }
    return control;
}

} // namespace korvell::test
