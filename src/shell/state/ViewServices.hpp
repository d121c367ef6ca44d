#pragma once

#include "core/runtime/Calendar.hpp"
#include "core/runtime/Clock.hpp"
#include "core/runtime/MainQueue.hpp"
#include "core/runtime/RandomSource.hpp"

namespace vesk {

// The platform services a view is handed by whoever builds it, the same ones the store runs
// on: the clock and the user's calendar to reckon days from (today itself is the store's
// `today`, which tells when the day turns), the main queue and a random source to play
// something out over time.
struct ViewServices {
    const Clock& clock;
    const Calendar& calendar;
    MainQueue& queue;
    RandomSource& random;
};

} // namespace vesk
