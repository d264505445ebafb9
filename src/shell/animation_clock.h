#pragma once

#include <cstdint>

namespace korvell {

// Time for window animations, so that tests can run them without waiting.
class AnimationClock {
public:
    virtual ~AnimationClock() = default;

    // Milliseconds on a steady clock.
    virtual std::int64_t NowMs() = 0;

    // Lets about `frameMs` milliseconds pass while the window system draws and timers run;
    // user input (mouse, keys) waits until the animation is over.
    virtual void WaitFrame(int frameMs) = 0;
};

// The real clock: a local event loop that excludes user input events.
class EventLoopClock final : public AnimationClock {
public:
    std::int64_t NowMs() override;
    void WaitFrame(int frameMs) override;
};

} // namespace korvell
