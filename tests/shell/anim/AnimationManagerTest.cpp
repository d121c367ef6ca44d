/*
 * Tests the animation manager through Animated values driven by the FrameClock fixture, which
 * moves the manager's time and the fake main queue forward together in steps of a sixtieth of a
 * second. Each test starts values moving with animate or inside a withAnimation scope, runs
 * frames, and then checks the values, how often their change callbacks ran, and whether the
 * manager still keeps a repeating tick on the queue. The fixture inherits FrameClock as a
 * protected base, so the tests use now, queue, manager and runFrames directly.
 */
#include "shell/anim/AnimationManager.hpp"

#include "shell/FrameClock.hpp"
#include "shell/anim/Animated.hpp"
#include "shell/anim/Transaction.hpp"

#include <QColor>
#include <gtest/gtest.h>

namespace vesk {
namespace {

class AnimationManagerTest : public ::testing::Test, protected test::FrameClock {};

TEST_F(AnimationManagerTest, TicksOnTheQueueOnlyWhileSomethingMovesAndStopsAtRest) {
    int changes = 0;
    Animated<double> width(
        112.0, [&] { ++changes; }, &manager);
    // Making an Animated schedules nothing; the queue stays empty until something moves.
    EXPECT_EQ(queue.pendingCount(), 0u);

    width.animate(440.0, Animation::tarnelOpen);
    // Starting one animation puts exactly one repeating tick on the queue.
    EXPECT_EQ(queue.repeatingCount(), 1u);
    EXPECT_TRUE(width.isAnimating());

    // 180 frames are three seconds of virtual time, and by then the opening motion must have ended
    // and the tick must have left the queue.
    runFrames(180);
    EXPECT_EQ(queue.pendingCount(), 0u);
    EXPECT_FALSE(width.isAnimating());
    EXPECT_DOUBLE_EQ(width.value(), 440.0);

    // Resting values cost nothing: further ticks report no change.
    const int restingChanges = changes;
    runFrames(10);
    EXPECT_EQ(changes, restingChanges);
}

TEST_F(AnimationManagerTest, SlowValuesRedrawAtTheirOwnRateAndPaceTheTicks) {
    int breaths = 0, rolls = 0;
    Animated<double> breath(
        0.35, [&] { ++breaths; }, &manager);
    breath.setFrameRate(7.5);
    breath.animate(1.0, Animation::easeInOut(0.9).repeatingForever(true));
    EXPECT_DOUBLE_EQ(manager.tickIntervalSeconds(), 1 / 7.5) << "nothing else moves: 7.5 ticks a second";
    // Changes counted while the animation was being started are dropped, so only the redraws made
    // by the frames below are counted.
    breaths = 0;
    runFrames(120); // two seconds of frames, as a faster value would ask for
    // Two seconds at 7.5 ticks a second give 15 redraws, even though 120 frames ran; the tolerance
    // of one allows for where the first tick falls.
    EXPECT_NEAR(breaths, 15, 1);

    Animated<double> roll(
        0.0, [&] { ++rolls; }, &manager);
    roll.setFrameRate(15);
    roll.setResolution(1.0 / 32); // the rest of the motion under half a pixel of 16
    roll.animate(1.0, Animation::makeSpring(0.5, 0.85));
    // The interval follows the fastest moving value, so adding roll at 15 a second shortens it
    // from 1/7.5 to 1/15 of a second.
    EXPECT_DOUBLE_EQ(manager.tickIntervalSeconds(), 1 / 15.0);
    runFrames(60);
    EXPECT_FALSE(roll.isAnimating());
    EXPECT_DOUBLE_EQ(roll.value(), 1.0) << "the last step always shows";
    EXPECT_LE(rolls, 8); // of some forty frames the spring takes
    // Once roll is at rest only breath moves, so the interval returns to 1/7.5 and the queue still
    // holds a single repeating tick.
    EXPECT_DOUBLE_EQ(manager.tickIntervalSeconds(), 1 / 7.5) << "the ticks slow down again";
    EXPECT_EQ(queue.repeatingCount(), 1u);
}

TEST_F(AnimationManagerTest, SetFollowsTheCurrentAnimationAndJumpsOutsideOne) {
    Animated<double> opacity(0.0, {}, &manager);
    opacity.set(1.0);
    EXPECT_DOUBLE_EQ(opacity.value(), 1.0);
    // A set outside any animation scope jumps straight to the value and starts no ticking.
    EXPECT_FALSE(manager.isTicking());

    // Inside withAnimation, set starts a motion from the current value: the value is still 1.0 and
    // only the target becomes 0.0.
    withAnimation(Animation::tarnelClose, [&] { opacity.set(0.0); });
    EXPECT_TRUE(opacity.isAnimating());
    EXPECT_DOUBLE_EQ(opacity.value(), 1.0);
    EXPECT_DOUBLE_EQ(opacity.target(), 0.0);

    // An inner scope without animation wins over the outer one, and the outer returns after.
    withAnimation(Animation::tarnel, [&] {
        Animated<double> inner(0.0, {}, &manager);
        withoutAnimation([&] { inner.set(5.0); });
        EXPECT_DOUBLE_EQ(inner.value(), 5.0);
        EXPECT_EQ(currentAnimation(), Animation::tarnel);
    });
    // Once both scopes have ended, no animation is current.
    EXPECT_FALSE(currentAnimation().has_value());
}

TEST_F(AnimationManagerTest, DestroyingAMovingValueLetsTheTicksStop) {
    auto value = std::make_unique<Animated<double>>(0.0, std::function<void()>{}, &manager);
    value->animate(1.0, Animation::tarnel);
    ASSERT_TRUE(manager.isTicking());
    // The destroyed value has to leave the manager, or the manager would go on ticking for a value
    // that no longer exists.
    value.reset();
    EXPECT_FALSE(manager.isTicking());
}

TEST_F(AnimationManagerTest, ACallbackMayDestroyAnotherMovingValueMidFrame) {
    auto victim = std::make_unique<Animated<double>>(0.0, std::function<void()>{}, &manager);
    Animated<double> killer(
        0.0, [&] { victim.reset(); }, &manager);
    // The callback is empty while both animations start, so nothing can reset victim before
    // victim->animate runs; it is set again just before the first frame.
    killer.setOnChange({});
    killer.animate(1.0, Animation::tarnel);
    victim->animate(1.0, Animation::tarnel);
    killer.setOnChange([&] { victim.reset(); });
    // During the first frame, killer's change destroys victim while the manager is still working
    // through the moving values of that frame.
    runFrames(1);
    EXPECT_EQ(victim, nullptr);
    runFrames(200);
    EXPECT_FALSE(manager.isTicking());
}

TEST_F(AnimationManagerTest, CompoundValuesMoveEveryComponentTogether) {
    Animated<QRectF> frame(QRectF(0, 0, 112, 30), {}, &manager);
    Animated<QColor> fill(QColor(0, 0, 0, 0), {}, &manager);
    frame.animate(QRectF(-164, 0, 440, 470), Animation::tarnelOpen);
    fill.animate(QColor(255, 255, 255, 255), Animation::easeInOut(0.3));
    // Six frames are a tenth of a second, a third of fill's 0.3 second easing, so every component
    // has moved part of the way.
    runFrames(6);
    const QRectF midway = frame.value();
    EXPECT_GT(midway.width(), 112);
    EXPECT_LT(midway.x(), 0);
    EXPECT_GT(fill.value().alphaF(), 0);
    runFrames(200);
    EXPECT_EQ(frame.value(), QRectF(-164, 0, 440, 470));
    EXPECT_EQ(fill.value(), QColor(255, 255, 255, 255));
    EXPECT_FALSE(manager.isTicking());
}

TEST_F(AnimationManagerTest, RepeatingAnimationKeepsTickingUntilReplaced) {
    Animated<double> dot(0.35, {}, &manager);
    dot.animate(1.0, Animation::easeInOut(0.9).repeatingForever(true));
    // Ten seconds later the repeating animation still keeps the manager ticking.
    runFrames(600);
    EXPECT_TRUE(manager.isTicking());
    // A set inside a scope with a finite animation replaces the repeating one, which then ends at
    // 0.5.
    withAnimation(Animation::standard, [&] { dot.set(0.5); });
    runFrames(200);
    EXPECT_FALSE(manager.isTicking());
    EXPECT_DOUBLE_EQ(dot.value(), 0.5);
}

} // namespace
} // namespace vesk
