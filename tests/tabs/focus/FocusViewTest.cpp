/*
 * Tests for the focus screen: starting, pausing and finishing the timer, focus presets, stopwatch
 * mode, the task picker and the summary of today. The fixture owns a store bed, a frame clock and
 * the view, and builds the view with references to the store, the bed's services and the frame
 * manager. run() moves store time one second and 60 animation frames at a time, so timer readings
 * and the ring and dot glides advance together. A test can also advance the queue or the frames
 * alone, to see a value that appears without a frame or a glide caught halfway.
 */
#include "tabs/focus/FocusView.hpp"

#include "core/model/TimerReadings.hpp"
#include "shell/FrameClock.hpp"
#include "shell/WidgetEvents.hpp"
#include "shell/anim/Presence.hpp"
#include "shell/controls/Chip.hpp"
#include "shell/controls/IconButton.hpp"
#include "shell/controls/PlainButton.hpp"
#include "shell/controls/Ring.hpp"
#include "shell/controls/RollingText.hpp"
#include "shell/controls/Segmented.hpp"
#include "shell/controls/TextLabel.hpp"
#include "shell/controls/ThemedMenu.hpp"
#include "support/StoreTestBed.hpp"
#include "tabs/focus/FocusDial.hpp"
#include "tabs/focus/PlayButton.hpp"
#include "tabs/focus/StopwatchFace.hpp"
#include "tabs/focus/TaskPicker.hpp"

#include <QMenu>
#include <gtest/gtest.h>

namespace vesk {
namespace {

// Member order matters: bed, store, frames and view are built in that order, and the view uses all
// three before it. The constructor only sizes and shows the view once its members exist.
class FocusViewTest : public ::testing::Test {
  protected:
    FocusViewTest() {
        view.resize(378, 366);
        view.show();
    }

    std::string time() const { return view.dial().time().text().toStdString(); }
    double ring() const { return view.dial().ring().progress(); }
    // The same button starts, pauses and resumes, as the play and pause symbols in the tests show.
    void play() { test::click(&view.playButton()); }
    // Store time and animation frames side by side, a tick at a time.
    void run(double seconds) {
        // The fractional part of seconds is dropped, so run(0.5) does nothing; run(60) is 60
        // one-second ticks and 3600 frames.
        for (int i = 0; i < static_cast<int>(seconds); ++i) {
            bed.queue.advance(1);
            frames.runFrames(60);
        }
    }
    // The chips line up index for index with focusPresets, so minutes must be one of the preset
    // values.
    Chip* focusChip(std::int64_t minutes) const {
        const auto& chips = view.focusChips();
        const auto* at = std::find(std::begin(focusPresets), std::end(focusPresets), minutes);
        return chips[static_cast<std::size_t>(at - std::begin(focusPresets))];
    }

    test::StoreTestBed bed;
    Store& store = bed.open();
    test::FrameClock frames;
    FocusView view{store, ViewServices{bed.clock, bed.calendar, bed.queue, bed.random}, nullptr,
                   &frames.manager};
};

// Idle shows 25:00 with reset disabled; after play the store has a running start, finish is
// enabled and the dial counts down.
TEST_F(FocusViewTest, PlayStartsThePomodoroAndTheRingAdvancesWithTheClock) {
    EXPECT_EQ(time(), "25:00");
    EXPECT_FALSE(view.resetButton().isEnabled());
    play();
    EXPECT_TRUE(store.timer.get().runningSince);
    EXPECT_EQ(view.playButton().symbol(), "pause.fill");
    EXPECT_TRUE(view.finishButton().isEnabled());
    run(60);
    EXPECT_EQ(time(), "24:00");
    // A 25-minute ring moves too little per tick to glide: it is there without a frame.
    bed.queue.advance(1);
    // 61 seconds have run out of a 1500-second phase, and the ring shows that with no frame run
    // after the last tick.
    EXPECT_NEAR(ring(), 61.0 / 1500, 1e-9);
}

// A full 25-minute session logged now counts toward today until the clock passes midnight.
TEST_F(FocusViewTest, TheSummaryOfTodayStartsAgainAtMidnight) {
    test::edit(store, &Snapshot::sessions, [&](std::vector<FocusSession>& sessions) {
        FocusSession session;
        session.id = UUID::random(bed.random);
        session.start = bed.clock.now();
        session.duration = 1500;
        session.fullPomodoro = true;
        sessions.push_back(session);
    });
    // 1500 s shows as 25m.
    EXPECT_EQ(view.summary().text().toStdString(), "1 pomodoro  \u00B7  25m focused today");
    // The clock stands at noon, UTC.
    bed.queue.advance(12 * 3600);
    EXPECT_EQ(view.summary().text().toStdString(), "0 pomodoros  \u00B7  0m focused today");
}

// The 100 seconds while paused do not count: 30 s run gives 24:30, and 10 more seconds give 24:20.
TEST_F(FocusViewTest, PauseAndResumeKeepTheElapsedTime) {
    play();
    run(30);
    play();
    EXPECT_EQ(view.playButton().symbol(), "play.fill");
    run(100);
    EXPECT_EQ(time(), "24:30");
    EXPECT_TRUE(view.resetButton().isEnabled()); // paused still counts as active
    play();
    run(10);
    EXPECT_EQ(time(), "24:20");
}

// Finishing under ten seconds discards the run and resets the dial; finishing at 12 s logs a
// 12-second session that is not a full pomodoro.
TEST_F(FocusViewTest, FinishLogsTheRunOnlyFromTenSecondsOn) {
    test::click(&view.finishButton()); // idle: disabled, nothing happens
    play();
    run(5);
    test::click(&view.finishButton());
    EXPECT_TRUE(store.sessions.get().empty());
    EXPECT_FALSE(isTimerActive(store.timer.get()));
    EXPECT_EQ(time(), "25:00");

    play();
    run(12);
    test::click(&view.finishButton());
    ASSERT_EQ(store.sessions.get().size(), 1u);
    EXPECT_EQ(store.sessions.get()[0].duration, 12);
    EXPECT_FALSE(store.sessions.get()[0].fullPomodoro);
}

// Switching from 25 to 15 minutes after 600 s leaves 5:00 and keeps the timer running; the ring
// then glides from 600/1500 = 0.4 to 600/900.
TEST_F(FocusViewTest, APresetChangesTheRunningPhaseAtOnceAndKeepsItRunning) {
    play();
    run(600);
    test::click(focusChip(15));
    EXPECT_EQ(store.prefs.get().focusMinutes, 15);
    EXPECT_TRUE(focusChip(15)->isSelected());
    EXPECT_FALSE(focusChip(25)->isSelected());
    EXPECT_EQ(time(), "05:00");
    EXPECT_TRUE(store.timer.get().runningSince);
    // A visible jump of the ring glides over a second; a tick too small to see that comes
    // during the glide joins the next visible step instead of gliding on.
    EXPECT_NEAR(ring(), 0.4, 1e-9);
    frames.runFrames(30);
    bed.queue.advance(1);
    frames.runFrames(30);
    // After 60 frames the ring shows 600/900, not 601/900, because the tick that arrived halfway
    // through the glide is not shown yet.
    EXPECT_NEAR(ring(), 10.0 / 15, 1e-9);
    bed.queue.advance(0.4);
    // By 0.4 s later, the new preset is on disk.
    EXPECT_EQ(bed.onDisk()->prefs.focusMinutes, 15);

    // Shorter than what has run: the next tick ends the phase as a full 5-minute pomodoro.
    test::click(focusChip(5));
    // 601 s have run against a 300-second phase, so one tick logs exactly 300 s as a full pomodoro
    // and moves the dial to the break.
    run(1);
    ASSERT_EQ(store.sessions.get().size(), 1u);
    EXPECT_EQ(store.sessions.get()[0].duration, 300);
    EXPECT_TRUE(store.sessions.get()[0].fullPomodoro);
    EXPECT_EQ(view.dial().label().text(), "BREAK");
    EXPECT_EQ(view.content().controls.finishHelp, "Skip break");
    EXPECT_EQ(view.summary().text(), "1 pomodoro  ·  5m focused today");
}

// Stopwatch mode fades the presets out over the frames and hides the ring; the dot moves forward
// across the minute mark instead of turning back.
TEST_F(FocusViewTest, StopwatchHidesThePresetsAndItsDotKeepsGoingForwardIntoANewMinute) {
    view.modeControl().button(1)->click();
    EXPECT_EQ(store.timer.get().mode, TimerMode::stopwatch);
    frames.runFrames(60);
    EXPECT_FALSE(Presence::of(&view.presets())->isPresent());
    EXPECT_FALSE(view.presets().isVisible());
    EXPECT_FALSE(view.dial().ring().isVisible());
    EXPECT_EQ(time(), "00:00");

    play();
    run(59);
    frames.runFrames(10); // a glide's last step, which the dot's frame rate may leave for later
    // 59 s at 6 degrees per second puts the dot at 354.
    EXPECT_NEAR(view.dial().face().dotAngle(), 354, 1e-6);
    bed.queue.advance(1);
    frames.runFrames(30);
    const double halfway = view.dial().face().dotAngle();
    // Halfway through the glide the dot lies between 354 and 360 or just past 0, so it has not
    // swung back the long way round.
    EXPECT_TRUE(halfway > 354 || halfway < 1) << halfway; // not spinning back round
    frames.runFrames(40);
    const double arrived = view.dial().face().dotAngle();
    // Arriving at either 0 or 360 passes.
    EXPECT_NEAR(std::min(arrived, 360 - arrived), 0, 1e-6);
    EXPECT_EQ(time(), "01:00");

    // Back to pomodoro before 10 s would have logged nothing; after a minute it logs.
    view.modeControl().button(0)->click();
    // Leaving stopwatch mode after a minute logs the run as one session.
    EXPECT_EQ(store.sessions.get().size(), 1u);
    EXPECT_TRUE(Presence::of(&view.presets())->isPresent());
    EXPECT_EQ(time(), "25:00");
}

// The picker menu is built here, not through the view, with a callback that attaches the task in
// the store; the view's picker label follows the store, and the timer keeps running.
TEST_F(FocusViewTest, ThePickerAttachesATaskWithoutTouchingTheRunningTimer) {
    const UUID task = *store.addTask("Write report");
    play();
    run(3);
    ThemedMenu menu(
        TaskPicker::menuEntries(taskPickerEntries(store), [&](std::optional<UUID> id) { store.attach(id); }));
    const QList<QAction*> actions = menu.actions();
    // With one task there are three entries: a checked first entry, a separator and the task.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_TRUE(actions[1]->isSeparator());
    actions[2]->trigger();
    EXPECT_EQ(store.timer.get().taskID, task);
    EXPECT_EQ(view.picker().label().text, "Write report");
    // The three seconds already run are kept.
    EXPECT_EQ(time(), "24:57");
    EXPECT_TRUE(store.timer.get().runningSince);

    actions[0]->trigger();
    EXPECT_EQ(view.picker().label().text, "Attach a task");
    EXPECT_TRUE(store.timer.get().runningSince);
}

} // namespace
} // namespace vesk
