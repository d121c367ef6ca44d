/*
 * Tests TarnelUI, the panel state built on a Store opened by StoreTestBed, with its delayed work
 * on the bed's queue and its log written to a string stream. The fixture counts focusAddRequested
 * signals, and notch sets metrics for a screen that has a notch of the given width. The tests
 * cover collapsed and expanded sizes, toast timing, what expand, collapse and select clear, change
 * notification, and the onboarding tour: its steps, the task it puts in the store, and its log.
 */
#include "shell/state/TarnelUI.hpp"

#include "core/model/TaskViews.hpp"
#include "core/runtime/Observations.hpp"
#include "support/Sanitized.hpp"
#include "support/StoreTestBed.hpp"

#include <gtest/gtest.h>
#include <sstream>

namespace vesk {
namespace {

using Tab = TarnelUI::Tab;
using Size = TarnelUI::Size;

struct TarnelUITest : ::testing::Test {
    test::StoreTestBed bed;
    Store& store = bed.open();
    std::ostringstream log;
    TarnelUI ui{store, bed.queue, &log};
    int focusAdds = 0;
    // The connection is a member so that the listener stays connected for the whole life of the
    // fixture.
    Signal<TarnelUI>::Connection focusAddListener = ui.focusAddRequested.connect([this] { ++focusAdds; });

    // The first field is true when there is a notch; the tests use {false, 0, 30} for a screen
    // without one.
    void notch(double width, double height = 37) { ui.setMetrics({true, width, height}); }
};

TEST_F(TarnelUITest, CollapsedSizeFollowsNotchTimerToastAndHover) {
    notch(200);
    // A 200 wide notch gives a 280 wide pill; a running stopwatch widens it by 100 to 380, and
    // hover on the 280 by 37 pill gives 292 by 40, 12 wider and 3 taller.
    EXPECT_EQ(ui.size(), (Size{280, 37}));
    store.start(TimerMode::stopwatch, std::nullopt);
    EXPECT_EQ(ui.size(), (Size{380, 37}));
    store.resetTimer();
    ui.setHovering(true);
    EXPECT_EQ(ui.size(), (Size{292, 40}));

    ui.setHovering(false);
    ui.setMetrics({false, 0, 30});
    // Without a notch the pill is 112 by 30, a toast makes it 300 by 64, and hover adds the same
    // 12 and 3, giving 312 by 67.
    EXPECT_EQ(ui.size(), (Size{112, 30}));
    ui.showToast("checkmark", "Done", 0xFF00FF00, 2);
    EXPECT_EQ(ui.size(), (Size{300, 64}));
    ui.setHovering(true);
    EXPECT_EQ(ui.size(), (Size{312, 67}));
}

TEST_F(TarnelUITest, ExpandedSizeByNotchTabGardenAndTour) {
    ui.expand(std::nullopt);
    notch(200);
    // The expanded width depends on the notch: 520 for a notch 200 wide, 440 for one 100 wide, and
    // 440 by 470 without a notch.
    EXPECT_EQ(ui.size().width, 520);
    notch(100);
    EXPECT_EQ(ui.size().width, 440);
    ui.setMetrics({false, 0, 30});
    EXPECT_EQ(ui.size(), (Size{440, 470}));
    ui.setHovering(true); // hover counts only while collapsed
    EXPECT_EQ(ui.size(), (Size{440, 470}));

    // Each tab has its own expanded height.
    const std::pair<Tab, double> heights[] = {
        {Tab::tasks, 470}, {Tab::bonsai, 404}, {Tab::focus, 418}, {Tab::stats, 446}};
    for (auto [tab, height] : heights) {
        ui.select(tab);
        EXPECT_EQ(ui.expandedHeight(), height);
    }
    ui.select(Tab::bonsai);
    ui.openGarden();
    // An open garden raises the bonsai tab to 452, and each tour step tried below gives every tab
    // that same height.
    EXPECT_EQ(ui.expandedHeight(), 452);
    for (TourStep step : {TourStep::welcome, TourStep::seedling})
        for (Tab tab : TarnelUI::allTabs) {
            ui.select(tab);
            ui.setTour(step);
            EXPECT_EQ(ui.expandedHeight(), 452);
        }
}

TEST_F(TarnelUITest, ANewerToastKeepsItsFullTimeAndNoneShowsWhileExpanded) {
    ui.showToast("a", "first", 0, 2);
    const UUID firstID = ui.toast.get()->id;
    // The first toast is due to end at 2 seconds and the second, shown at 1 second, at 3; at 2.5
    // only the second is left, and at 3 it is gone.
    bed.queue.advance(1);
    ui.showToast("b", "second", 0, 2);
    EXPECT_NE(ui.toast.get()->id, firstID);
    bed.queue.advance(1.5); // the first one's time is up, the second keeps its own
    ASSERT_TRUE(ui.toast.get());
    EXPECT_EQ(ui.toast.get()->text, "second");
    bed.queue.advance(0.5);
    EXPECT_FALSE(ui.toast.get());

    ui.showToast("a", "shown", 0, 5);
    // Expanding hides the toast that is shown, and a toast asked for while expanded is dropped.
    ui.expand(std::nullopt);
    EXPECT_FALSE(ui.toast.get());
    ui.showToast("a", "dropped", 0, 5);
    EXPECT_FALSE(ui.toast.get());
}

TEST_F(TarnelUITest, ExpandAndCollapseClearTheirStateAndReportOnce) {
    std::vector<bool> reports;
    Observations heard;
    heard.watch(ui.expanded, [&] { reports.push_back(ui.expanded.get()); });
    // Collapsing while already collapsed changes nothing, so nothing is reported.
    ui.collapse();
    EXPECT_TRUE(reports.empty());

    ui.select(Tab::stats);
    ui.setHovering(true);
    ui.expand(std::nullopt);
    // Expanding with no tab keeps the selected tab, and it clears hovering.
    EXPECT_EQ(ui.tab.get(), Tab::stats);
    EXPECT_FALSE(ui.hovering.get());
    ui.expand(Tab::tasks, TarnelUI::Focus::addField);
    // The focus request for the add field comes 0.15 seconds after the expand: none at 0.14, one
    // at 0.15.
    bed.queue.advance(0.14);
    EXPECT_EQ(focusAdds, 0);
    bed.queue.advance(0.01);
    EXPECT_EQ(focusAdds, 1);

    const UUID id = UUID::random();
    ui.openDetail(id);
    ui.setReveal(Reveal{UUID::random(), 1, 2, false});
    ui.openGarden();
    ui.collapse();
    EXPECT_FALSE(ui.expanded.get());
    EXPECT_FALSE(ui.detailID.get());
    EXPECT_FALSE(ui.reveal.get());
    EXPECT_FALSE(ui.gardenOpen.get());
    // Exactly one true and one false are reported, although expand ran twice: the second expand,
    // made while already expanded, reports nothing.
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

TEST_F(TarnelUITest, SelectKeepsDetailOnTasksAndClearsItElsewhere) {
    ui.openDetail(UUID::random());
    ui.setReveal(Reveal{UUID::random(), 1, 2, false});
    ui.select(Tab::tasks);
    EXPECT_TRUE(ui.detailID.get());
    EXPECT_TRUE(ui.reveal.get());
    ui.select(Tab::focus);
    EXPECT_FALSE(ui.detailID.get());
    EXPECT_FALSE(ui.reveal.get());
}

TEST_F(TarnelUITest, ObserversHearOnlyRealChanges) {
    int told = 0;
    ui.metrics.observe([&] { ++told; });
    ui.setMetrics({false, 0, 30});
    // Metrics equal to the current ones notify no one; the first notch(180) notifies, and
    // repeating it does not.
    EXPECT_EQ(told, 0);
    notch(180);
    notch(180);
    EXPECT_EQ(told, 1);
}

TEST_F(TarnelUITest, TourWalksItsStepsAndIgnoresStalePresses) {
    bool finished = false;
    Observations heard;
    heard.listen(ui.onboardingFinished, [&] { finished = true; });
    ui.setTour(TourStep::welcome);
    ui.advanceTour(TourStep::welcome); // no tree planted yet
    EXPECT_EQ(ui.tour.get(), TourStep::seedling);
    ui.advanceTour(TourStep::seedling);
    EXPECT_EQ(ui.tour.get(), TourStep::completeTask);
    // Moving past seedling puts a tour task in the store, with the title and notes checked below.
    ASSERT_TRUE(ui.tourTaskID.get());
    const auto task = taskWithID(store.tasks.get(), *ui.tourTaskID.get());
    ASSERT_TRUE(task);
    EXPECT_EQ(task->title, "Complete your first task");
    EXPECT_EQ(task->notes, "Tick the circle — your bonsai grows with every finished task.");

    const auto count = store.tasks.get().size();
    // Beginning the task step, when the tour task already exists, adds no further task.
    ui.beginTaskStep();
    EXPECT_EQ(store.tasks.get().size(), count);
    ui.advanceTour(TourStep::completeTask); // advances on its own event only
    EXPECT_EQ(ui.tour.get(), TourStep::completeTask);

    ui.select(Tab::bonsai);
    ui.openGarden();
    ui.setTour(TourStep::garden);
    // Moving the tour to the garden step closes the open garden.
    EXPECT_FALSE(ui.gardenOpen.get());
    ui.advanceTour(TourStep::garden);
    ui.advanceTour(TourStep::garden); // stale: the tour is at focus now
    EXPECT_EQ(ui.tour.get(), TourStep::focus);
    ui.advanceTour(TourStep::focus);
    EXPECT_EQ(ui.tour.get(), TourStep::yourTurn);
    // Reaching yourTurn selects the tasks tab and asks for focus on the add field after 0.25
    // seconds.
    EXPECT_EQ(ui.tab.get(), Tab::tasks);
    bed.queue.advance(0.24);
    EXPECT_EQ(focusAdds, 0);
    bed.queue.advance(0.01);
    EXPECT_EQ(focusAdds, 1);

    ui.advanceTour(TourStep::yourTurn);
    // Finishing the tour clears the step and the tour task, and raises onboardingFinished.
    EXPECT_FALSE(ui.tour.get());
    EXPECT_FALSE(ui.tourTaskID.get());
    EXPECT_TRUE(finished);
    // Every move of the tour is logged as it happens, repeated entries included, and finished
    // comes last.
    EXPECT_EQ(log.str(), "tour → welcome\ntour → seedling\ntour → completeTask\ntour → completeTask\n"
                         "tour → garden\ntour → focus\ntour → yourTurn\ntour → finished\n");
}

TEST_F(TarnelUITest, ATourStartedAgainTakesUpTheTourTaskAnEarlierOneLeftOpen) {
    ui.setTour(TourStep::seedling);
    ui.beginTaskStep();
    const UUID left = *ui.tourTaskID.get();
    const auto count = store.tasks.get().size();
    // Quit mid-tour: the next session's state knows no tour task.
    TarnelUI next{store, bed.queue};
    next.setTour(TourStep::seedling);
    next.beginTaskStep();
    // The new state finds the task the earlier tour left in the store and takes it up, instead of
    // adding another.
    EXPECT_EQ(next.tourTaskID.get(), left);
    EXPECT_EQ(store.tasks.get().size(), count);
    // Once the user has changed its words it is theirs.
    store.update(left, [](TaskItem& task) { task.notes = "mine"; });
    TarnelUI third{store, bed.queue};
    third.setTour(TourStep::seedling);
    third.beginTaskStep();
    EXPECT_NE(third.tourTaskID.get(), left);
    // With its notes changed, the task no longer counts as the tour's, so the third state adds a
    // new one.
    EXPECT_EQ(store.tasks.get().size(), count + 1);
}

// The toast's expiry and the field's focus, still queued when the state goes: run, they would
// touch freed memory, which only AddressSanitizer sees.
TEST_F(TarnelUITest, SanitizedDelayedWorkTouchesNothingOnceTheStateIsGone) {
    // Only builds with the sanitizers run this test, since anything else would see no error.
    if (!test::sanitized) GTEST_SKIP() << "for the sanitizers' stage";
    auto other = std::make_unique<TarnelUI>(store, bed.queue);
    other->showToast("a", "b", 0, 1);
    other->expand(Tab::tasks, TarnelUI::Focus::addField);
    other.reset();
    // Two seconds pass both the toast's one second expiry and the focus delay, so both queued jobs
    // run after their state is gone.
    bed.queue.advance(2);
}

} // namespace
} // namespace vesk
