#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace korvell::test {

// Watches for a modal dialog from the event loop that the dialog's exec() runs. Destroying the
// watch stops it.
class ModalWatch {
public:
    ModalWatch() = default;
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;
    ~ModalWatch() { delete m_timer; }

    bool Ran() const { return m_ran; }

    // Set up by WhenModalShows.
    QTimer* m_timer = nullptr;
    bool m_ran = false;
    int m_waited = 0;
};

// Drives a real modal dialog: once a modal widget of type T is active and visible, hands it to
// `action` (which fills it in and accepts or rejects it), once. Call before the code that opens
// the dialog; keep the returned watch alive until that code returned.
template <typename T>
std::unique_ptr<ModalWatch> WhenModalShows(std::function<void(T*)> action, int timeoutMs = 10000) {
    auto watch = std::make_unique<ModalWatch>();
    ModalWatch* state = watch.get();
    state->m_timer = new QTimer;
    QObject::connect(state->m_timer, &QTimer::timeout, [state, action, timeoutMs] {
        state->m_waited += state->m_timer->interval();
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            dialog != nullptr && dialog->isVisible()) {
            state->m_timer->stop();
            state->m_ran = true;
            action(dialog);
        } else if (state->m_waited > timeoutMs) {
            state->m_timer->stop();
        }
    });
    state->m_timer->start(10);
    return watch;
}

// Types `path` into a real file dialog's name field and presses its accept button. The name
// field follows the typing only while it has the focus, as it has for a user.
inline void TypeAndAccept(QFileDialog* fileDialog, const QString& path) {
    auto* edit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    QApplication::setActiveWindow(fileDialog);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, path);
    QMetaObject::invokeMethod(fileDialog, "accept", Qt::DirectConnection);
}

} // namespace korvell::test
