#pragma once

#include "shell/anim/AnimationManager.hpp"
#include "support/FakeMainQueue.hpp"

namespace vesk::test {

// An animation manager on virtual time, ticking on a main queue that runs through it at
// 60 frames a second. `now` is the manager's time; a test may also set it and tick by hand.
struct FrameClock {
    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            now += 1.0 / 60.0;
            queue.advance(1.0 / 60.0);
        }
    }

    double now = 0;
    VirtualClock clock;
    FakeMainQueue queue{clock};
    AnimationManager manager{[this] { return now; }};
    Subscription ticks = manager.tickOn(queue);
};

} // namespace vesk::test
