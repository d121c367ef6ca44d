/*
 * These tests check that CurrentDay reports the local date and keeps a wake-up pending on the main
 * queue only while something watches it. The wake-up fires at each local midnight, including one
 * after a 23-hour day. Once the watch is dropped nothing is pending, yet get() still follows the
 * clock.
 */
#include "core/runtime/CurrentDay.hpp"

#include "core/runtime/Observations.hpp"
#include "support/FakeMainQueue.hpp"
#include "support/ScopedTimeZone.hpp"

#include <gtest/gtest.h>
#include <optional>

namespace vesk {
namespace {

using test::localDate;

TEST(CurrentDayTest, TurnsAtEachLocalMidnightThroughADaylightSavingChangeOnlyWhileWatched) {
    const test::ScopedTimeZone zone("Europe/Berlin"); // clocks go forward on 29 March 2026
    // Starts at 18:00 local time, six hours before midnight.
    test::VirtualClock clock(localDate(2026, 3, 28, 18));
    test::FakeMainQueue queue(clock);
    const Calendar calendar(2);
    CurrentDay today(clock, calendar, queue);
    EXPECT_EQ(today.get(), localDate(2026, 3, 28));
    // Nothing is scheduled until something watches.
    EXPECT_EQ(queue.pendingCount(), 0u);

    int told = 0;
    std::optional<Observations> watching(std::in_place);
    watching->watch(today, [&] { ++told; });
    EXPECT_EQ(queue.pendingCount(), 1u);
    // Advances to one second before midnight.
    queue.advance(6 * 3600 - 1);
    EXPECT_EQ(told, 0);
    queue.advance(1);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(today.get(), localDate(2026, 3, 29));
    // That day lasts 23 hours: the next turn is at its own midnight.
    queue.advance(23 * 3600 - 1);
    EXPECT_EQ(told, 1);
    queue.advance(1);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(today.get(), localDate(2026, 3, 30));

    // Dropping the Observations ends the watch and removes the pending wake-up.
    watching.reset();
    EXPECT_EQ(queue.pendingCount(), 0u);
    queue.advance(48 * 3600);
    // Unwatched, get() still reads the clock: 48 hours after midnight on 30 March is 1 April.
    EXPECT_EQ(today.get(), localDate(2026, 4, 1));
}

} // namespace
} // namespace vesk
