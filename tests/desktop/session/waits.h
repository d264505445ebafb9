#pragma once

// The tests' two waits on a desktop that answers in its own time: until a condition holds, and
// whether it keeps holding.

#include <QDeadlineTimer>
#include <QThread>

#include <functional>

namespace korvell::test {

// Waits until `condition` holds, looking every `stepMs`; false at the deadline.
inline bool PollUntil(const std::function<bool()>& condition, int timeoutMs, int stepMs = 50) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(stepMs);
    }
    return true;
}

// Waits until `condition` holds, as a test looks at the desktop (every 100 ms).
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    return PollUntil(condition, timeoutMs, 100);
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
