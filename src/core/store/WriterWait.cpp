#include "core/store/WriterWait.hpp"

#include <algorithm>

namespace vesk {

namespace {

constexpr double sinceChangeSeconds = 2.0;
constexpr double mostSeconds = 10.0;
constexpr double lookSeconds = 0.5;
constexpr double atQuitSeconds = 0.3;

} // namespace

std::optional<double> WriterWait::nextLookIn(Date now) {
    if (!since_) since_ = now;
    // A change seen before the save began waiting counts from then.
    const Date changed = std::max(*since_, changedAt_.value_or(*since_));
    const double left = std::min(sinceChangeSeconds - secondsBetween(changed, now),
                                 mostSeconds - secondsBetween(*since_, now));
    // A look a hair early, as timers may be, counts as on time.
    if (left <= 0.001) return std::nullopt;
    return std::min(lookSeconds, left);
}

void WriterWait::end() {
    since_.reset();
    changedAt_.reset();
}

bool WriterWait::atQuit(const Clock& clock, FolderWatcher& watcher, const std::function<bool()>& finished) {
    const Date deadline = addingSeconds(clock.now(), atQuitSeconds);
    for (;;) {
        const double left = secondsBetween(clock.now(), deadline);
        if (left <= 0) return false;
        watcher.waitForChange(left);
        if (finished()) return true;
    }
}

} // namespace vesk
