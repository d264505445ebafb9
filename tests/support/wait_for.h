#pragma once

// Waiting for what arrives from outside the test's own calls (the X server, a portal answering
// over the bus) without assuming how long it takes.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>

#include <functional>

namespace korvell::test {

// Processes events until the condition holds or the timeout passes; the condition's last value.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

} // namespace korvell::test
