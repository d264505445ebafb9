#pragma once

#include "shell/animation_clock.h"

#include <cstdint>
#include <functional>

namespace korvell::test {

// Time that passes only when the close animation waits for a frame; a hook looks at the window
// just before each wait.
class FakeClock final : public AnimationClock {
public:
    std::int64_t NowMs() override { return now; }
    void WaitFrame(int frameMs) override {
        ++frames;
        if (beforeWait) {
            beforeWait(now);
        }
        now += frameMs;
    }

    std::int64_t now = 0;
    int frames = 0;
    std::function<void(std::int64_t)> beforeWait;
};

} // namespace korvell::test
