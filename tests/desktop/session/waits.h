#pragma once

// The tests' two waits on a desktop that answers in its own time: until a condition holds, and
// whether it keeps holding.

#include <QDeadlineTimer>
#include <QThread>

#include <functional>

namespace korvell::test {

// Waits until `condition` holds; false at the deadline.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(100);
    }
    return true;
}

// Whether `condition` holds at every look for `forMs`, a look every `everyMs`.
inline bool HoldsFor(const std::function<bool()>& condition, int forMs, int everyMs = 100) {
    const QDeadlineTimer deadline(forMs);
    while (!deadline.hasExpired()) {
        if (!condition()) {
            return false;
        }
        QThread::msleep(everyMs);
    }
    return condition();
}

} // namespace korvell::test
