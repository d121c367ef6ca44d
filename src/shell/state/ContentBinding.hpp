#pragma once

#include "core/runtime/Observations.hpp"
#include "core/runtime/ReadLog.hpp"

#include <functional>
#include <utility>
#include <vector>

namespace vesk {

// The content a view is about to apply, and the one it applied last.
template <class Content> struct ContentChange {
    const Content& now;
    const Content* before; // null on the first apply: everything is new

    // Whether the part a member pointer names differs.
    template <class Member> bool changed(Member part) const {
        return !before || !(before->*part == now.*part);
    }
};

// How a screen follows the model: its content (a plain value, computed by a plain function of
// the model) computed again when any observed value the last computation read changes, and
// applied only when it differs from the last, so that the widget touches only what changed.
// What is watched is what was read, never a list kept beside the computation.
template <class Content> class ContentBinding {
  public:
    // Computes and applies everything at once, then follows for as long as the binding lives.
    void bind(std::function<Content()> compute, std::function<void(const ContentChange<Content>&)> apply) {
        compute_ = std::move(compute);
        apply_ = std::move(apply);
        refresh();
    }

    // Computes again, for a change no observed value tells (the view's own state).
    void refresh() {
        stale_ = !live_;
        if (stale_) return;
        Content next = computeWatchingReads();
        if (applied_ && next == content_) return;
        const Content before = std::exchange(content_, std::move(next));
        apply_({content_, std::exchange(applied_, true) ? &before : nullptr});
    }

    // While not live (its view hidden), a change is only noted: going live computes it then.
    void setLive(bool live) {
        live_ = live;
        if (live_ && stale_) refresh();
    }

    const Content& content() const { return content_; }
    // The observed values the last computation read, each watched.
    const std::vector<const ObservedBase*>& watched() const { return watched_; }

  private:
    Content computeWatchingReads() {
        ReadLog log;
        Content next = compute_();
        if (log.reads() != watched_) {
            watched_ = log.reads();
            observations_.clear();
            observations_.watch(watched_, [this] { refresh(); });
        }
        return next;
    }

    std::function<Content()> compute_;
    std::function<void(const ContentChange<Content>&)> apply_;
    Content content_{};
    bool applied_ = false;
    bool live_ = true;
    bool stale_ = false;
    std::vector<const ObservedBase*> watched_;
    Observations observations_; // last: no callback outlives what it reads
};

} // namespace vesk
