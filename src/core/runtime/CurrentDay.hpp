#pragma once

#include "core/runtime/Calendar.hpp"
#include "core/runtime/Clock.hpp"
#include "core/runtime/MainQueue.hpp"
#include "core/runtime/Observed.hpp"
#include "core/runtime/Subscription.hpp"

namespace vesk {

// The start of the current day on the user's calendar, read from the clock. While anyone
// watches it, one wait on the main queue runs to the next local midnight, found on the
// calendar (a day of 23 or 25 hours turns at its own midnight), and its observers are told
// when the day has turned; unwatched, it waits for nothing.
class CurrentDay final : public ObservedBase {
  public:
    CurrentDay(const Clock& clock, const Calendar& calendar, MainQueue& queue);

    // A read, noted in the open read log.
    Date get() const;

  private:
    void watchingChanged() override;
    void waitForMidnight();
    void midnight();

    const Clock& clock_;
    const Calendar& calendar_;
    MainQueue& queue_;
    Date day_; // the day the wait started on
    Subscription wait_;
};

} // namespace vesk
