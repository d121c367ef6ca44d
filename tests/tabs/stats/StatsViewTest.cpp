/*
 * Tests for the stats screen: the week readout and how it follows hovering over day columns,
 * figures that update from store changes only while the screen is shown, the rollover at midnight,
 * and the layout of the top-task rows. Before the view is built, the fixture logs one 45-minute
 * session a day before now, so the week starts out with yesterday's bar. The seven day columns are
 * then collected from the view's children by C++ type.
 */
#include "tabs/stats/StatsView.hpp"

#include "shell/WidgetEvents.hpp"
#include "shell/controls/FittedText.hpp"
#include "support/StoreTestBed.hpp"
#include "tabs/stats/StatsCharts.hpp"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::hover;
using test::unhover;

// The view is optional so it can be built inside the constructor after the first session is
// logged; columns hold pointers owned by the view.
class StatsViewTest : public ::testing::Test {
  protected:
    StatsViewTest() {
        Store& store = bed.open();
        // -86400 s is one day back, and 2700 s is 45 minutes.
        logSession(store, addingSeconds(bed.clock.now(), -86400), 2700);
        view.emplace(store, ViewServices{bed.clock, bed.calendar, bed.queue, bed.random});
        view->resize(378, 394);
        view->show();
        // Oldest first: the columns are made in the order of the days.
        for (QWidget* child : view->findChildren<QWidget*>())
            if (auto* column = dynamic_cast<DayColumn*>(child)) columns.push_back(column);
    }

    // Appends a session with the given start, length and optional task through an edit of the
    // store's snapshot.
    void logSession(Store& store, Date start, double seconds, std::optional<UUID> task = std::nullopt) {
        test::edit(store, &Snapshot::sessions, [&](std::vector<FocusSession>& sessions) {
            FocusSession session;
            session.id = UUID::random(bed.random);
            session.taskID = task;
            session.start = start;
            session.duration = seconds;
            sessions.push_back(session);
        });
    }

    test::StoreTestBed bed;
    std::optional<StatsView> view;
    std::vector<DayColumn*> columns;
};

// Column 5 is yesterday and column 6 is today; leaving a column clears the readout only if that
// column still owns the hover.
TEST_F(StatsViewTest, HoveringABarShowsItsDayAndLeavingClearsOnlyItsOwn) {
    ASSERT_EQ(columns.size(), 7u);
    const QString week = view->readout();
    EXPECT_EQ(week, "45m focus \u00B7 0 done");

    hover(columns[5]);
    EXPECT_EQ(view->readout(), "Yesterday \u00B7 45m \u00B7 0 done");
    EXPECT_EQ(view->hoverDay(), columns[5]->day().day);

    // The next column's entry can arrive before the previous one's exit.
    hover(columns[6]);
    // Column 6 already holds the hover, so leaving column 5 leaves the readout on today.
    unhover(columns[5]);
    EXPECT_EQ(view->readout(), "Today \u00B7 0m \u00B7 0 done");

    unhover(columns[6]);
    EXPECT_EQ(view->readout(), week);
    EXPECT_FALSE(view->hoverDay());
}

// A new session today shows only after posted events are processed, and the figures are left
// unchanged while the view is hidden.
TEST_F(StatsViewTest, ANewSessionUpdatesTheFiguresOnceShownOnly) {
    Store& store = *bed.store;
    logSession(store, bed.clock.now(), 1500);
    store.addTask("Read");
    QCoreApplication::processEvents();
    EXPECT_EQ(view->figures().tiles[0].value, "25m");
    // The week total is 45 + 25 = 70 minutes.
    EXPECT_EQ(view->readout(), "1h 10m focus \u00B7 0 done");
    // Bar heights scale to the largest day: yesterday's 2700 s fills 58, so today's 1500 s gets 58
    // × 1500 / 2700.
    EXPECT_NEAR(columns[6]->barHeight(), 58 * 1500 / 2700.0, 1e-9);
    ASSERT_EQ(view->figures().top.size(), 1u);
    EXPECT_EQ(view->figures().top[0].time, "1h 10m");

    // Hidden, the screen does no work; it catches up when it shows again.
    view->hide();
    logSession(store, bed.clock.now(), 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->figures().tiles[0].value, "25m");
    view->show();
    // Showing the view again recomputes the figures: 25 + 10 = 35 minutes today.
    EXPECT_EQ(view->figures().tiles[0].value, "35m");
}

// Twelve hours from noon is midnight: today's tile falls to 0m and the week moves on, so the
// session logged today now appears as yesterday.
TEST_F(StatsViewTest, TodaysFiguresAndTheWeekMoveOnAtMidnight) {
    logSession(*bed.store, bed.clock.now(), 1500);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->figures().tiles[0].value, "25m");
    // The clock stands at noon, UTC.
    bed.queue.advance(12 * 3600);
    EXPECT_EQ(view->figures().tiles[0].value, "0m");
    const std::vector<WeekDay>& days = view->figures().week.days;
    ASSERT_EQ(days.size(), 7u);
    EXPECT_EQ(days[6].day, bed.clock.now());
    EXPECT_EQ(days[5].readout, "Yesterday \u00B7 25m \u00B7 0 done");
}

// The first task's 1000 h 33 m is logged as 1000 × 3600 + 33 × 60 seconds; the three rows and the
// heat grid share the full 378-pixel width.
TEST_F(StatsViewTest, ThreeTopTasksFitWithTheHeatMapAcrossTheWidthAndALongTimeShrinks) {
    Store& store = *bed.store;
    const Date now = bed.clock.now();
    logSession(store, now, 1000 * 3600 + 33 * 60, store.addTask("Thesis"));
    logSession(store, now, 1500, store.addTask("Slides"));
    logSession(store, now, 900, store.addTask("Mail"));
    QCoreApplication::processEvents();
    ASSERT_EQ(view->figures().top.size(), 3u);

    // The views have no meta-object of their own: picked out by their C++ type.
    const HeatGrid* heat = nullptr;
    std::vector<const TopTaskRow*> rows;
    for (const QWidget* child : view->findChildren<QWidget*>()) {
        if (const auto* grid = dynamic_cast<const HeatGrid*>(child)) heat = grid;
        if (const auto* row = dynamic_cast<const TopTaskRow*>(child)) rows.push_back(row);
    }
    ASSERT_TRUE(heat);
    // The heat grid spans the full width, with its height taken from heightForWidth.
    EXPECT_EQ(heat->width(), 378);
    EXPECT_EQ(heat->height(), heat->heightForWidth(378));
    ASSERT_EQ(rows.size(), 3u);
    for (const TopTaskRow* row : rows)
        EXPECT_EQ(row->height(), 16);

    const FittedText* time = nullptr;
    for (const QWidget* child : rows[0]->findChildren<QWidget*>())
        if (const auto* text = dynamic_cast<const FittedText*>(child)) time = text;
    ASSERT_TRUE(time);
    EXPECT_EQ(time->text(), "1000h 33m");
    // The time label is 48 pixels wide against the right edge, at x = 378 − 48 = 330.
    EXPECT_EQ(time->geometry(), QRect(378 - 48, time->y(), 48, time->height()));
    // "1000h 33m" is drawn scaled below full size to fit into 48 pixels.
    EXPECT_LT(time->shownScale(), 1.0);
}

} // namespace
} // namespace vesk
