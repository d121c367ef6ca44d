#include "core/runtime/CurrentDay.hpp"

namespace vesk {

CurrentDay::CurrentDay(const Clock& clock, const Calendar& calendar, MainQueue& queue)
    : clock_(clock), calendar_(calendar), queue_(queue) {}

Date CurrentDay::get() const {
    ReadLog::note(*this);
    return calendar_.startOfDay(clock_.now());
}

void CurrentDay::watchingChanged() {
    wait_.reset();
    if (isWatched()) waitForMidnight();
}

void CurrentDay::waitForMidnight() {
    const Date now = clock_.now();
    day_ = calendar_.startOfDay(now);
    const std::optional<Date> next = calendar_.dayStartFrom(day_, 1);
    // No day follows at the end of time, nor on a calendar that cannot say when it starts.
    if (!next || *next <= now) return;
    wait_ = queue_.schedule(secondsBetween(now, *next), [this] { midnight(); });
}

void CurrentDay::midnight() {
    const Date before = day_;
    waitForMidnight();
    // A wait that ends before the wall clock's midnight (the clock set back) only waits again.
    if (day_ != before) notify();
}

} // namespace vesk
