#include "core/store/SaveSchedule.hpp"

#include "support/FakeMainQueue.hpp"
#include "support/VirtualClock.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace vesk {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class SaveScheduleTest : public ::testing::Test {
  protected:
    test::VirtualClock clock;
    test::FakeMainQueue queue{clock};
    // Why each write fails; nothing once they land.
    std::optional<std::string> diskFailure;
    // When each save ran, in seconds since the test began.
    std::vector<double> savedAt;
    SaveSchedule schedule{queue, "/home/user/data.json", [this] { save(); }};

    void save() {
        const double seconds = secondsBetween(test::VirtualClock::defaultStart(), clock.now());
        savedAt.push_back(std::round(seconds * 1000) / 1000);
        schedule.starting();
        schedule.handedOver();
        if (diskFailure)
            schedule.failed(*diskFailure);
        else
            schedule.written();
    }
};

TEST_F(SaveScheduleTest, ChangesCloseTogetherGoOutInOneSaveAndASaveRunningTakesWhatWasScheduled) {
    schedule.soon();
    queue.advance(0.3);
    schedule.soon();
    EXPECT_TRUE(schedule.unsaved());
    queue.advance(0.3);
    EXPECT_TRUE(savedAt.empty());
    queue.advance(0.1);
    EXPECT_EQ(savedAt, std::vector<double>({0.7}));
    EXPECT_FALSE(schedule.unsaved());

    // A save run by hand (a quit, a folder change) takes the change and a writer's look with it.
    schedule.soon();
    schedule.lookAgainIn(0.5);
    save();
    queue.advance(5);
    EXPECT_EQ(savedAt.size(), 2u);
    EXPECT_FALSE(schedule.due());

    // Another program's file in place of the save's: the next save comes at once.
    schedule.atOnce();
    EXPECT_TRUE(schedule.due());
    queue.runDue();
    EXPECT_EQ(savedAt.size(), 3u);
}

TEST_F(SaveScheduleTest, FailedWriteIsTriedAfterOneSecondThenTwiceAsLongUpToThirtyAndEachReasonSaidOnce) {
    CaptureStderr();
    diskFailure = "No space left on device";
    schedule.soon();
    queue.advance(0.4 + 60);
    EXPECT_EQ(savedAt, std::vector<double>({0.4, 1.4, 3.4, 7.4, 15.4, 31.4}));
    EXPECT_TRUE(schedule.failing());
    schedule.sayUnwrittenAtQuit();
    diskFailure = "Read-only file system";
    queue.advance(60);
    diskFailure.reset();
    queue.advance(30);
    EXPECT_EQ(savedAt.back(), 121.4);
    EXPECT_FALSE(schedule.failing());
    queue.advance(120);
    EXPECT_EQ(savedAt.size(), 9u);
    // After a success, a new failure is tried again after a second.
    diskFailure = "Read-only file system";
    schedule.soon();
    queue.advance(0.4 + 1);
    EXPECT_EQ(savedAt.back(), 271.8);
    schedule.sayUnwrittenAtQuit();
    EXPECT_EQ(GetCapturedStderr(),
              "vesk: cannot save /home/user/data.json: No space left on device; trying again\n"
              "vesk: quitting with changes not saved to /home/user/data.json: No space left on device\n"
              "vesk: cannot save /home/user/data.json: Read-only file system; trying again\n"
              "vesk: saved /home/user/data.json again\n"
              "vesk: cannot save /home/user/data.json: Read-only file system; trying again\n"
              "vesk: quitting with changes not saved to /home/user/data.json: Read-only file system\n");
}

} // namespace
} // namespace vesk
