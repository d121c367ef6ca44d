#pragma once

#include "core/runtime/MainQueue.hpp"

#include <QElapsedTimer>
#include <functional>
#include <vector>

namespace vesk {

// Something that moves while the manager ticks: an animated value of a view.
class AnimationChannel {
  public:
    virtual ~AnimationChannel() = default;
    // Brings the channel to `nowSeconds`; false once it has come to rest.
    virtual bool advance(double nowSeconds) = 0;
    // How often it needs a frame while it moves.
    virtual double frameIntervalSeconds() const { return 1.0 / 60; }
};

// Drives every moving value of the tarnel from one repeating tick on the main queue, about
// 60 times a second (less while only slow values move), and drops the tick the moment
// nothing moves, so that a resting panel costs no CPU.
class AnimationManager {
  public:
    using TimeSource = std::function<double()>;

    // Reads the monotonic clock unless given another time source (tests: a virtual one).
    explicit AnimationManager(TimeSource now = {});
    AnimationManager(const AnimationManager&) = delete;
    AnimationManager& operator=(const AnimationManager&) = delete;

    // The manager of the main thread, which every view uses; the program hands it the main
    // queue at start.
    static AnimationManager& shared();

    // Ticks on `queue` for as long as the holder lasts, which must go before the queue. Until
    // then the manager moves only when ticked by hand, as tests that step frames do.
    Subscription tickOn(MainQueue& queue);

    double now() const { return now_(); }
    void setTimeSource(TimeSource now);

    // Channels call these; a started channel is advanced on every tick until it rests.
    void start(AnimationChannel* channel);
    void stop(AnimationChannel* channel);

    // Whether a tick waits on the queue.
    bool isTicking() const { return static_cast<bool>(ticking_); }
    // The ticks' period while something moves.
    double tickIntervalSeconds() const { return intervalSeconds_; }
    bool isMoving(const AnimationChannel* channel) const;
    // One frame: advances every moving channel to `now()`. The queue calls it; tests too.
    void tick();

  private:
    // Ticks as often as the most demanding moving channel needs; drops the tick when none moves.
    void pace();

    TimeSource now_;
    QElapsedTimer monotonic_;
    MainQueue* queue_ = nullptr;
    Subscription ticking_;
    double intervalSeconds_ = 0;
    std::vector<AnimationChannel*> moving_;
};

} // namespace vesk
