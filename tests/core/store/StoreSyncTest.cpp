// Two Vesks on two machines sharing one data file through a sync client, which puts each side's
// saved file in the other's place.
#include "core/model/TaskViews.hpp"
#include "support/StoreTestBed.hpp"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::StoreTestBed;

class StoreSyncTest : public ::testing::Test {
  protected:
    StoreSyncTest() {
        b.random.startAt(0x5EED);
        a.open().addTask("shared");
        a.store->saveNow();
        b.files.put(StoreTestBed::path, *a.files.contents(StoreTestBed::path));
        b.open();
    }
    // The client copies what changed on one side to the other; whether anything was copied.
    static bool copy(StoreTestBed& from, StoreTestBed& to) {
        const auto bytes = from.files.contents(StoreTestBed::path);
        if (!bytes || bytes == to.files.contents(StoreTestBed::path)) return false;
        to.files.put(StoreTestBed::path, *bytes);
        to.watcher.fire();
        return true;
    }
    // Time passes on both sides, a save's delay and a look at the folder: never whole seconds,
    // which is all a file holds of a date.
    void settle() {
        a.queue.advance(0.55);
        b.queue.advance(0.55);
    }
    // Rounds of copying until neither side writes again; how many it took.
    int syncUntilQuiet() {
        for (int round = 1; round <= 10; ++round) {
            const bool copied = copy(a, b) | copy(b, a);
            settle();
            if (!copied) return round;
        }
        return 0;
    }
    static bool holds(const StoreTestBed& side, const std::string& title, bool done) {
        const auto saved = side.onDisk();
        return saved && std::any_of(saved->tasks.begin(), saved->tasks.end(), [&](const TaskItem& task) {
                   return task.title == title && task.completedAt.has_value() == done;
               });
    }

    StoreTestBed a;
    StoreTestBed b;
};

TEST_F(StoreSyncTest, BothTickingOneTaskAtOnceSettle) {
    const UUID shared = a.store->tasks.get().front().id;
    a.store->toggleDone(shared);
    b.clock.advance(3);
    b.store->toggleDone(shared);
    settle();
    copy(a, b);
    copy(b, a);
    settle();
    ASSERT_GT(syncUntilQuiet(), 0) << "the two sides never stop writing";
}

TEST_F(StoreSyncTest, NeitherSideUndoesTheOtherAndBothSettle) {
    for (int round = 0; round < 20; ++round) {
        const auto mine = a.store->addTask("a " + std::to_string(round));
        const auto theirs = b.store->addTask("b " + std::to_string(round));
        if (round % 3 == 0) a.store->toggleDone(*mine);
        if (round % 4 == 1) b.store->toggleDone(*theirs);
        settle();
        // Some rounds cross: both sides saved before either copy lands.
        if (round % 2 == 0)
            copy(a, b);
        else
            copy(b, a);
        settle();
    }
    a.store->start(TimerMode::stopwatch, std::nullopt);
    a.queue.advance(120);
    a.store->finish();
    settle();
    ASSERT_GT(syncUntilQuiet(), 0) << "the two sides never stop writing";
    const std::size_t writesA = a.writes();
    const std::size_t writesB = b.writes();
    a.queue.advance(30);
    b.queue.advance(30);
    EXPECT_EQ(a.writes(), writesA);
    EXPECT_EQ(b.writes(), writesB);

    for (const StoreTestBed* side : {&a, &b}) {
        for (int round = 0; round < 20; ++round) {
            EXPECT_TRUE(holds(*side, "a " + std::to_string(round), round % 3 == 0)) << round;
            EXPECT_TRUE(holds(*side, "b " + std::to_string(round), round % 4 == 1)) << round;
        }
        EXPECT_EQ(side->onDisk()->sessions.size(), 1u);
    }
    EXPECT_EQ(b.store->sessions.get().size(), 1u);
}

} // namespace
} // namespace vesk
