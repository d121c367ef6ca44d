/*
 * Widget tests for the collapsed pill, the timer chip, the pulse dot and the top bar, driven
 * through a Store and TarnelUI built on StoreTestBed. Time moves only when a test advances the
 * bed's queue or runs animation frames, so each expected clock text follows from those calls. The
 * paint-count test also swaps the shared AnimationManager's time source and must restore it before
 * it returns.
 */
#include "shell/FrameClock.hpp"
#include "shell/WidgetEvents.hpp"
#include "shell/anim/AnimationManager.hpp"
#include "shell/anim/Presence.hpp"
#include "shell/controls/PulseDot.hpp"
#include "shell/controls/TabButton.hpp"
#include "shell/controls/TextLabel.hpp"
#include "shell/state/TarnelUI.hpp"
#include "shell/state/Tour.hpp"
#include "shell/state/TourAnchor.hpp"
#include "shell/views/CollapsedView.hpp"
#include "shell/views/TimerChip.hpp"
#include "shell/views/TopBar.hpp"
#include "support/StoreTestBed.hpp"

#include <gtest/gtest.h>

namespace vesk {
namespace {

class PillWidgetTest : public ::testing::Test {
  protected:
    // Declared first so the bed, and with it the store and queue, exist before `store` and `ui`
    // are initialised from it.
    test::StoreTestBed bed;
    Store& store = bed.open();
    TarnelUI ui{store, bed.queue};
};

TEST_F(PillWidgetTest, PillSwapsTheLeafAndCountForTheTimerAndBack) {
    store.addTask("one");
    CollapsedView pill(ui);
    pill.resize(236, 30);
    pill.show();
    EXPECT_EQ(pill.content().trailing, "1");
    EXPECT_EQ(pill.content().mark, CollapsedContent::Mark::leaf);

    store.start(TimerMode::stopwatch, std::nullopt);
    // The stopwatch shows whole seconds: 3.2 seconds read as 00:03.
    bed.queue.advance(3.2);
    EXPECT_EQ(pill.content().mark, CollapsedContent::Mark::pulse);
    EXPECT_EQ(pill.content().trailing, "00:03");
    store.finish();
    EXPECT_EQ(pill.content().trailing, "1");
}

TEST_F(PillWidgetTest, PillAndChipFollowTheFocusLengthOfAPausedPomodoro) {
    store.start(TimerMode::pomodoro, std::nullopt);
    // One minute of focus has run before the pause, so the pill shows 24:00, and after the change
    // to 40 minutes it shows 40 − 1 = 39:00.
    bed.queue.advance(60);
    store.pause();
    CollapsedView pill(ui);
    TimerChip chip(store);
    EXPECT_EQ(pill.content().trailing, "24:00");
    EXPECT_EQ(chip.look().clock, "24:00");
    // Nothing ticks while paused: only the preference changes.
    store.writePrefs([](Prefs& prefs) { prefs.focusMinutes = 40; });
    EXPECT_EQ(pill.content().trailing, "39:00");
    EXPECT_EQ(chip.look().clock, "39:00");
}

TEST_F(PillWidgetTest, PillRowTakesTheScreensTopHeight) {
    // The pill's height follows the metrics' 32 rather than a fixed row height.
    ui.setMetrics(ScreenMetrics{true, 185, 32});
    CollapsedView pill(ui);
    pill.resize(265, 32);
    pill.show();
    EXPECT_EQ(pill.content().titleMaxWidth, 56);
    EXPECT_EQ(pill.sizeHint().height(), 32);
}

TEST_F(PillWidgetTest, ToastRowAppearsWithItsTextAndGoesAgain) {
    CollapsedView pill(ui);
    pill.resize(300, 64);
    pill.show();
    // The last argument is the toast's lifetime in seconds, which the advance(4) below runs out.
    ui.showToast("checkmark.circle.fill", "Focus done", 0xFF00FF00, 4);
    // TextLabel has no meta-object of its own, so findChildren<TextLabel*> would take every widget.
    const TextLabel* text = nullptr;
    for (const QWidget* child : pill.findChildren<QWidget*>())
        if (const auto* label = dynamic_cast<const TextLabel*>(child); label && label->text() == "Focus done")
            text = label;
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->isVisibleTo(&pill));
    // Fully shown at once: the toast's label is not mid-fade.
    EXPECT_DOUBLE_EQ(Presence::effectFor(text).opacity, 1.0);
    bed.queue.advance(4); // it fades out with the tarnel's spring
    EXPECT_FALSE(Presence::of(text->parentWidget())->isPresent());
}

TEST(PulseDotTest, BreathesWhileRunningAndRestsAtHalfWhenPaused) {
    test::FrameClock clock;
    PulseDot dot(Qt::red, PulseDot::State::running, nullptr, &clock.manager);
    // Before it is shown, the dot sits at its lowest opacity.
    EXPECT_DOUBLE_EQ(dot.opacity(), 0.35);
    dot.show();
    clock.runFrames(30); // half a breath
    EXPECT_GT(dot.opacity(), 0.5);
    dot.setRunning(false);
    clock.runFrames(120);
    // Paused, the dot settles at half opacity instead of breathing.
    EXPECT_NEAR(dot.opacity(), 0.5, 0.01);
}

// Counts the frames a widget is drawn in.
class PaintCounter final : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The bool adds 1 for each paint. Returning false lets the widget still paint.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

TEST_F(PillWidgetTest, ARunningTimerRedrawsThePillAFewTimesASecondNotSixty) {
    double now = 0;
    // The manager reads `now`, which advances in step with the queue, so animations and the timer
    // see the same time.
    AnimationManager::shared().setTimeSource([&] { return now; });
    for (const TimerMode mode : {TimerMode::stopwatch, TimerMode::pomodoro}) {
        store.start(mode, std::nullopt);
        CollapsedView pill(ui);
        pill.resize(236, 30);
        pill.show();
        QCoreApplication::processEvents(); // exposed: updates now paint
        // Installed only after the first exposure, so the initial paints are not counted.
        PaintCounter frames;
        pill.installEventFilter(&frames);
        // Two seconds at 60 frames a second: the breathing dot, the clock rolling twice.
        for (int frame = 0; frame < 120; ++frame) {
            now += 1.0 / 60;
            bed.queue.advance(1.0 / 60);
            AnimationManager::shared().tick();
            QCoreApplication::processEvents();
        }
        // Sixty frames a second before; now the dot's few, on which the clock also rolls.
        const bool stopwatch = mode == TimerMode::stopwatch;
        // Out of 120 frames, the stopwatch may paint at most 14 times and the pomodoro at most 6.
        EXPECT_LE(frames.paints, stopwatch ? 14 : 6) << (stopwatch ? "stopwatch" : "pomodoro");
        // Ends this mode's timer so the next iteration starts a fresh one with a new pill.
        store.finish();
    }
    // Cleared because the lambda refers to the local `now`, which is gone once the test returns.
    AnimationManager::shared().setTimeSource({});
}

TEST_F(PillWidgetTest, TopBarSelectsTabsAndHidesTheChipOnTheFocusTab) {
    using Tab = TarnelUI::Tab;
    // The chip is hidden without a timer and on the focus tab, and shown otherwise.
    TopBar bar(store, ui, MenuServices{});
    bar.resize(378, 30);
    bar.show();
    EXPECT_FALSE(bar.chipShown()); // no timer
    store.start(TimerMode::pomodoro, std::nullopt);
    EXPECT_TRUE(bar.chipShown());
    ui.select(Tab::focus);
    EXPECT_FALSE(bar.chipShown());
    EXPECT_TRUE(bar.tabButton(Tab::focus)->isSelected());
    EXPECT_FALSE(bar.tabButton(Tab::tasks)->isSelected());

    // A click on a tab button selects that tab in the shared ui state, and the chip returns off
    // the focus tab.
    test::click(bar.tabButton(Tab::stats));
    EXPECT_EQ(ui.tab.get(), Tab::stats);
    EXPECT_TRUE(bar.chipShown());
    EXPECT_EQ(tourAnchorOf(bar.tabButton(Tab::bonsai)), TourTarget::bonsaiTab);
    EXPECT_EQ(tourAnchorOf(bar.tabButton(Tab::focus)), TourTarget::focusTab);
    // Only the bonsai and focus tabs are tour anchors.
    EXPECT_FALSE(tourAnchorOf(bar.tabButton(Tab::tasks)));
}

TEST_F(PillWidgetTest, TimerChipKeepsEightPointsEitherSideOfItsTabularClock) {
    store.start(TimerMode::stopwatch, std::nullopt);
    bed.queue.advance(610); // "10:10": narrow digits beside the widest cell
    TimerChip chip(store);
    chip.resize(chip.sizeHint());
    const QImage image = test::renderOnBlack(&chip);
    // Left and right ends of what is drawn in the timer's tint (the dot, the digits).
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts as tint when it has red above 120 and at least 60 more red than blue.
            // The black background fails both tests.
            if (c.red() > 120 && c.red() - c.blue() > 60) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    // The dot begins 8 pixels in, give or take one.
    EXPECT_NEAR(left, 8, 1);
    EXPECT_LE(image.width() - 1 - right, 12); // 8, and half a narrow digit's spare cell
}

} // namespace
} // namespace vesk
