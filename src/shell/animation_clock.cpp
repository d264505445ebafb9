/*
 * Supplies real time for animations from Qt's steady clock and waits a frame in a nested event
 * loop.
 */
#include "shell/animation_clock.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace korvell {

std::int64_t EventLoopClock::NowMs() {
    return QDeadlineTimer::current(Qt::PreciseTimer).deadline();
}

void EventLoopClock::WaitFrame(int frameMs) {
    QEventLoop loop;
    QTimer::singleShot(frameMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    // Repaints and timers still run while the loop waits, but mouse and key events are held back.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace korvell
