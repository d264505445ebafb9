#pragma once

// Waiting for what arrives from outside the test's own calls (the X server, a portal answering
// over the bus) without assuming how long it takes.

#include <QTest>

#include <functional>

namespace korvell::test {

// Processes events until the condition holds or the timeout passes; the condition's last value.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

} // namespace korvell::test
