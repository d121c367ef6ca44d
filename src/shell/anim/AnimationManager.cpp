/*
 * Keeps a list of moving channels and at most one repeating tick on a bound queue. start, stop and
 * tick change the list, then call pace, which ticks at the shortest frame interval among the
 * moving channels and drops the tick once the list is empty. Without a bound queue, pace only
 * records the interval, and frames come from calling tick by hand.
 */
#include "shell/anim/AnimationManager.hpp"

#include <algorithm>

namespace vesk {

AnimationManager::AnimationManager(TimeSource now) {
    monotonic_.start();
    setTimeSource(std::move(now));
}

AnimationManager& AnimationManager::shared() {
    static AnimationManager manager;
    return manager;
}

Subscription AnimationManager::tickOn(MainQueue& queue) {
    ticking_.reset();
    queue_ = &queue;
    pace();
    return Subscription([this, &queue] {
        // A later tickOn has bound another queue; releasing this older holder must leave that
        // binding alone.
        if (queue_ != &queue) return;
        ticking_.reset();
        queue_ = nullptr;
    });
}

void AnimationManager::setTimeSource(TimeSource now) {
    if (now)
        now_ = std::move(now);
    else
        now_ = [this] { return static_cast<double>(monotonic_.nsecsElapsed()) * 1e-9; };
}

void AnimationManager::start(AnimationChannel* channel) {
    if (std::find(moving_.begin(), moving_.end(), channel) == moving_.end()) moving_.push_back(channel);
    pace();
}

void AnimationManager::stop(AnimationChannel* channel) {
    std::erase(moving_, channel);
    pace();
}

void AnimationManager::pace() {
    if (moving_.empty()) {
        ticking_.reset();
        intervalSeconds_ = 0;
        return;
    }
    // Channels wanting 1/60 s and 1/30 s give a tick every 1/60 s.
    double seconds = moving_.front()->frameIntervalSeconds();
    for (const AnimationChannel* channel : moving_)
        seconds = std::min(seconds, channel->frameIntervalSeconds());
    // When the interval is unchanged and a tick already runs, or there is no queue to tick on, the
    // present tick is kept rather than replaced.
    if (seconds == intervalSeconds_ && (ticking_ || !queue_)) return;
    intervalSeconds_ = seconds;
    if (queue_) ticking_ = queue_->repeating(seconds, [this] { tick(); });
}

bool AnimationManager::isMoving(const AnimationChannel* channel) const {
    return std::find(moving_.begin(), moving_.end(), channel) != moving_.end();
}

void AnimationManager::tick() {
    const double seconds = now();
    // A channel's change callback may start, stop or destroy other channels: walk a copy
    // and skip whatever left the list meanwhile.
    const auto frame = moving_;
    for (AnimationChannel* channel : frame) {
        if (!isMoving(channel)) continue;
        if (!channel->advance(seconds)) std::erase(moving_, channel);
    }
    pace();
}

} // namespace vesk
