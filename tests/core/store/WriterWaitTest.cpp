#include "core/store/WriterWait.hpp"

#include "support/FakeFolderWatcher.hpp"
#include "support/VirtualClock.hpp"

#include <gtest/gtest.h>

namespace vesk {
namespace {

const Date start = test::VirtualClock::defaultStart();

Date at(double seconds) {
    return addingSeconds(start, seconds);
}

TEST(WriterWaitTest, WriterGetsTwoSecondsSinceItsLastChangeAndTenAtMost) {
    WriterWait wait;
    // A change seen before the save began waiting counts from the save.
    wait.sawChange(at(-5));
    EXPECT_EQ(wait.nextLookIn(at(0)), 0.5);
    EXPECT_TRUE(wait.waiting());
    EXPECT_NEAR(*wait.nextLookIn(at(1.8)), 0.2, 1e-9);
    // A look a hair early is on time.
    EXPECT_EQ(wait.nextLookIn(at(1.9995)), std::nullopt);

    // A writer that keeps changing the file.
    wait.end();
    EXPECT_FALSE(wait.waiting());
    EXPECT_EQ(wait.nextLookIn(at(0)), 0.5);
    for (int second = 1; second < 10; ++second)
        wait.sawChange(at(second));
    EXPECT_NEAR(*wait.nextLookIn(at(9.8)), 0.2, 1e-9);
    EXPECT_EQ(wait.nextLookIn(at(10)), std::nullopt);
}

TEST(WriterWaitTest, AtQuitWaitsAShortWhileForTheWriterToFinish) {
    test::VirtualClock clock;
    test::FakeFolderWatcher watcher;
    watcher.onWait = [&](double seconds) {
        clock.advance(std::min(seconds, 0.1));
        return true;
    };
    int looks = 0;
    EXPECT_TRUE(WriterWait::atQuit(clock, watcher, [&] { return ++looks == 2; }));
    EXPECT_EQ(looks, 2);

    const Date before = clock.now();
    looks = 0;
    EXPECT_FALSE(WriterWait::atQuit(clock, watcher, [&] { return ++looks > 10; }));
    EXPECT_NEAR(secondsBetween(before, clock.now()), 0.3, 1e-6);
    EXPECT_EQ(looks, 3);
}

} // namespace
} // namespace vesk
