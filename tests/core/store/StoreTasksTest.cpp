/*
 * Tests the Store's task, list, undo and focus operations against the StoreTestBed fakes. The
 * fixture opens the store, subscribes to its grew signal to record each report as a (cube count,
 * reason) pair in grants, and plants a tree so that creating or completing tasks produces such
 * reports. Each test calls Store methods, then checks tasks, lists, prefs, timer, undo label, the
 * view helpers and what the bed saved to its file. clock.advance moves timestamps only, while
 * queue.advance also runs scheduled work such as the delayed save and undo expiry.
 */
#include "core/model/TaskViews.hpp"
#include "core/runtime/Observations.hpp"
#include "support/StoreTestBed.hpp"

#include <gtest/gtest.h>
#include <limits>

namespace vesk {
namespace {

using test::StoreTestBed;

// Inheriting the bed lets tests use open(), store, clock, queue, random, writes() and onDisk()
// directly.
class StoreTasksTest : public ::testing::Test, protected StoreTestBed {
  protected:
    StoreTasksTest() {
        open();
        // Each grant is the difference between the reported totals, so a report from 10 to 19 is
        // stored as 9.
        heard.listen(store->grew, [this](std::int64_t from, std::int64_t to, GainReason reason) {
            grants.emplace_back(to - from, reason);
        });
        // Planting comes before any task is added, so even the first addTask in a test produces a
        // grant.
        store->plant(5); // so that growth is reported
    }
    // Valid only after open() in the constructor has set store.
    Store& s() { return *store; }
    // Dereferences addTask's result unchecked, so only pass titles and parents that addTask
    // accepts.
    UUID add(const char* title, std::optional<UUID> parent = std::nullopt) {
        return *s().addTask(title, parent);
    }
    // Linear search by id; an unknown id throws, failing the test instead of yielding a bad
    // reference.
    const TaskItem& at(const UUID& id) {
        for (const TaskItem& item : s().tasks.get())
            if (item.id == id) return item;
        throw std::runtime_error("no such task");
    }
    // Keeps the items' order, so comparing with a literal vector checks a view's sorting.
    std::vector<std::string> titles(const std::vector<TaskItem>& items) {
        std::vector<std::string> result;
        for (const TaskItem& item : items)
            result.push_back(item.title);
        return result;
    }
    std::vector<std::pair<std::int64_t, GainReason>> grants;
    // Declared after grants, so it is destroyed first and its listener never outlives the vector
    // it fills.
    Observations heard;
};

TEST_F(StoreTasksTest, NewTasksGoOnTopAndSubtasksBelowWithOneCubeEach) {
    // Spaces, a newline, a tab and an ideographic space are all blank, so nothing is made and
    // nothing is granted.
    EXPECT_FALSE(s().addTask(" \n\t\u3000"));
    EXPECT_TRUE(s().tasks.get().empty());
    EXPECT_TRUE(grants.empty());

    // The title is trimmed, and top-level orders count down from -1, so the newest task sorts
    // first.
    const UUID a = add("  a\n");
    const UUID b = add("b");
    EXPECT_EQ(at(a).title, "a");
    EXPECT_EQ(at(a).order, -1);
    EXPECT_EQ(at(b).order, -2);
    EXPECT_EQ(at(a).createdAt, clock.now());
    EXPECT_EQ(at(a).listID, s().lists.get()[0].id);

    // A subtask lands in its parent's list whatever list it names.
    const UUID other = s().addList("Other");
    const UUID one = *s().addTask("one", a, other);
    const UUID two = add("two", a);
    // Subtask orders count up from 1 under their parent, unlike top-level ones.
    EXPECT_EQ(at(one).order, 1);
    EXPECT_EQ(at(two).order, 2);
    EXPECT_EQ(at(one).listID, at(a).listID);
    // Lists show one level of subtasks: nothing is made under a subtask.
    EXPECT_FALSE(s().addTask("deeper", one));
    EXPECT_EQ(s().tasks.get().size(), 4u);
    // One grant per task made: a, b, one and two, each of a single cube for creation.
    EXPECT_EQ(grants.size(), 4u);
    for (const auto& grant : grants)
        EXPECT_EQ(grant, std::make_pair(std::int64_t{1}, GainReason::created));

    // A completed task still counts for the top; a task read without an order does not.
    s().selectList(at(a).listID);
    s().update(b, [](TaskItem& item) { item.order = -7; });
    s().toggleDone(b);
    s().update(a, [](TaskItem& item) { item.order = std::numeric_limits<double>::quiet_NaN(); });
    // b's order -7 is the lowest even though b is completed, and a's NaN is skipped, so c gets -7
    // - 1 = -8.
    EXPECT_EQ(at(add("c")).order, -8);
    // By 0.4 s the delayed save has run, and the file holds exactly the in-memory tasks.
    queue.advance(0.4);
    EXPECT_EQ(onDisk()->tasks, s().tasks.get());
}

TEST_F(StoreTasksTest, CompletingGrantsOnceForTheTaskAndItsOpenSubtasksAtOneInstant) {
    const UUID parent = add("parent");
    const UUID early = add("early", parent);
    const UUID one = add("one", parent);
    const UUID two = add("two", parent);
    s().toggleDone(early);
    const Date earlier = clock.now();
    grants.clear();
    clock.advance(30);

    random.script = {0, 1, 2}; // 2, 3 and 4 cubes, in array order
    s().toggleDone(parent);
    ASSERT_EQ(grants.size(), 1u);
    // The parent and its two open subtasks draw 2 + 3 + 4 = 9 cubes, reported as one grant; early
    // was already done and keeps its own time.
    EXPECT_EQ(grants[0], std::make_pair(std::int64_t{9}, GainReason::completed));
    for (const UUID& id : {parent, one, two}) {
        EXPECT_EQ(at(id).completedAt, clock.now());
        EXPECT_EQ(at(id).rewarded, true);
    }
    EXPECT_EQ(at(early).completedAt, earlier);

    // Reopening a subtask reopens its parent; reopening a parent leaves its subtasks.
    s().toggleDone(one);
    EXPECT_FALSE(at(one).completedAt);
    EXPECT_FALSE(at(parent).completedAt);
    EXPECT_TRUE(at(two).completedAt);

    grants.clear();
    // Reopened tasks stay rewarded, so completing them again grants nothing.
    s().toggleDone(parent);
    EXPECT_TRUE(grants.empty()); // everything was rewarded already
    s().toggleDone(parent);
    EXPECT_TRUE(at(two).completedAt);

    // A toggle on an unknown id must neither draw from random nor change any task.
    const UUID unknown = UUID::random(random);
    const auto tasksBefore = s().tasks.get();
    const std::size_t draws = random.draws;
    s().toggleDone(unknown);
    EXPECT_EQ(random.draws, draws);
    EXPECT_EQ(s().tasks.get(), tasksBefore);
}

TEST_F(StoreTasksTest, DeletingRemovesSubtasksDetachesTheTimerAndIsUndoable) {
    const UUID a = add("a");
    const UUID sub = add("sub", a);
    const UUID b = add("b");
    // An empty title cannot be typed, but may come from the file.
    s().update(b, [](TaskItem& item) { item.title.clear(); });
    const UUID c = add("c");
    s().start(TimerMode::stopwatch, sub);

    // a takes sub with it, leaving b and c; the timer keeps running but loses its task.
    s().deleteTask(a);
    EXPECT_EQ(s().undoLabel.get(), "Deleted \u201Ca\u201D");
    EXPECT_EQ(s().tasks.get().size(), 2u);
    EXPECT_FALSE(s().timer.get().taskID);
    EXPECT_TRUE(s().timer.get().runningSince);

    // What is done since the deletion outlives its undo.
    s().toggleDone(c);
    s().update(b, [](TaskItem& item) { item.notes = "kept"; });
    const UUID later = add("Second new");
    // Undo puts a and sub back at their former indices ahead of b and c, while later, added after
    // the deletion, stays last; the undo is then spent.
    s().undo();
    EXPECT_FALSE(s().undoLabel.get());
    ASSERT_EQ(s().tasks.get().size(), 5u);
    EXPECT_EQ(s().tasks.get()[0].id, a);
    EXPECT_EQ(s().tasks.get()[1].id, sub);
    EXPECT_EQ(s().tasks.get()[4].id, later);
    EXPECT_TRUE(at(c).completedAt);
    EXPECT_TRUE(at(c).rewarded);
    EXPECT_EQ(at(b).notes, "kept");
    // Undo does not reattach the timer to sub.
    EXPECT_FALSE(s().timer.get().taskID);

    s().deleteTask(b);
    // With an empty title the label falls back to "task".
    EXPECT_EQ(s().undoLabel.get(), "Deleted \u201Ctask\u201D");
}

TEST_F(StoreTasksTest, UndoLivesSixSecondsFromTheNewestDeletion) {
    const UUID a = add("A");
    const UUID b = add("B");
    s().deleteTask(a);
    queue.advance(4);
    // This deletion replaces A's pending undo and restarts the six-second window, so at 6.5 s the
    // label still names B.
    s().deleteTask(b);
    EXPECT_EQ(s().undoLabel.get(), "Deleted \u201CB\u201D");
    queue.advance(2.5); // past A's six seconds
    EXPECT_EQ(s().undoLabel.get(), "Deleted \u201CB\u201D");

    s().undo();
    // Only B comes back; A's deletion can no longer be undone.
    ASSERT_EQ(s().tasks.get().size(), 1u);
    EXPECT_EQ(s().tasks.get()[0].id, b);
    s().undo(); // nothing pending
    EXPECT_EQ(s().tasks.get().size(), 1u);

    s().deleteTask(b);
    // At 5.9 s the undo is still offered; at exactly 6 s it clears, and undo then restores
    // nothing.
    queue.advance(5.9);
    EXPECT_TRUE(s().undoLabel.get());
    queue.advance(0.1);
    EXPECT_FALSE(s().undoLabel.get());
    s().undo();
    EXPECT_TRUE(s().tasks.get().empty());
}

TEST_F(StoreTasksTest, ClearCompletedTakesTheCurrentListsDoneTasksAndMayOrphanSubtasks) {
    const UUID parent = add("parent");
    const UUID open = add("open", parent);
    const UUID done = add("done", parent);
    std::vector<UUID> more{add("x"), add("y")};
    s().toggleDone(done);
    for (const UUID& id : more)
        s().toggleDone(id);
    // Setting completedAt directly skips toggleDone's cascade, so open stays open under a
    // completed parent.
    s().update(parent, [&](TaskItem& item) { item.completedAt = clock.now(); });

    // addList selects the new list, so elsewhere lands in Other and the next clear sees only it.
    s().addList("Other");
    const UUID elsewhere = add("elsewhere");
    s().toggleDone(elsewhere);
    s().clearCompleted(); // Other has one
    EXPECT_EQ(s().undoLabel.get(), "Deleted 1 completed");

    s().selectList(s().lists.get()[0].id);
    s().clearCompleted();
    EXPECT_EQ(s().undoLabel.get(), "Deleted 4 completed");
    // open survives its parent, yet no view shows it and openCount ignores it, so an orphaned
    // subtask is counted nowhere.
    ASSERT_EQ(s().tasks.get().size(), 1u);
    EXPECT_EQ(s().tasks.get()[0].id, open);
    EXPECT_TRUE(visibleOpenTasks(s().tasks.get(), s().lists.get(), s().prefs.get()).empty());
    EXPECT_TRUE(allOpenTasks(s().tasks.get(), s().lists.get()).empty());
    EXPECT_EQ(openCount(s().tasks.get()), 0u);

    s().writePrefs([](Prefs& p) { p.starredView = true; });
    s().undo();
    s().clearCompleted();
    EXPECT_FALSE(s().undoLabel.get());
    // The undo brings back the four cleared tasks (five in all); in starred view clearCompleted
    // removes nothing and sets no label, and Other's cleared task stays gone.
    EXPECT_EQ(s().tasks.get().size(), 5u);
}

TEST_F(StoreTasksTest, StarredViewSortsAndReorderingByVisibleIndex) {
    const UUID a = add("a");
    const UUID b = add("b");
    const UUID c = add("c");
    // Orders are a -1, b -2 and c -3, so the newest is shown first.
    EXPECT_EQ(titles(visibleOpenTasks(s().tasks.get(), s().lists.get(), s().prefs.get())),
              (std::vector<std::string>{"c", "b", "a"}));

    // Dropped onto a task below, directly below it; onto one above, directly above.
    s().moveVisible(c, a);
    EXPECT_EQ(titles(visibleOpenTasks(s().tasks.get(), s().lists.get(), s().prefs.get())),
              (std::vector<std::string>{"b", "a", "c"}));
    s().moveVisible(c, b);
    EXPECT_EQ(titles(visibleOpenTasks(s().tasks.get(), s().lists.get(), s().prefs.get())),
              (std::vector<std::string>{"c", "b", "a"}));
    s().moveVisible(c, c);
    // From c, b, a, indices 0 and 2 take c and a; the result is b, c, a, and orders become the
    // visible indices, so b gets 0 and a gets 2.
    s().moveVisible(std::set<std::size_t>{0, 2}, 2);
    EXPECT_EQ(titles(visibleOpenTasks(s().tasks.get(), s().lists.get(), s().prefs.get())),
              (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(at(b).order, 0);
    EXPECT_EQ(at(a).order, 2);
    const auto before = s().tasks.get();
    // A source index past the three rows, or a destination past the end, changes nothing.
    s().moveVisible(std::set<std::size_t>{3}, 0);
    s().moveVisible(std::set<std::size_t>{0}, 4);
    EXPECT_EQ(s().tasks.get(), before);

    // Dated first by date, equal dates by order; a reorder turns the date sort off.
    s().update(a, [&](TaskItem& item) { item.due = clock.now(); });
    s().update(c, [&](TaskItem& item) { item.due = clock.now(); });
    s().writePrefs([](Prefs& p) { p.sortByDate = true; });
    // c and a are due at the same instant and ordered 1 then 2, so they come before undated b.
    EXPECT_EQ(titles(visibleOpenTasks(s().tasks.get(), s().lists.get(), s().prefs.get())),
              (std::vector<std::string>{"c", "a", "b"}));
    // Even an empty move switches the date sort off.
    s().moveVisible(std::set<std::size_t>{}, 0);
    EXPECT_FALSE(s().prefs.get().sortByDate);

    // Starred view: starred top-level tasks of every list; new ones are starred, subtasks not.
    s().toggleStar(a);
    s().writePrefs([](Prefs& p) { p.starredView = true; });
    const UUID starred = add("starred");
    const UUID sub = add("sub", starred);
    EXPECT_TRUE(at(starred).starred);
    EXPECT_FALSE(at(sub).starred);
    EXPECT_EQ(titles(visibleOpenTasks(s().tasks.get(), s().lists.get(), s().prefs.get())),
              (std::vector<std::string>{"starred", "a"}));
    // The starred view has no current list, shows no completed tasks, and new tasks go to the
    // first list.
    EXPECT_FALSE(currentList(s().lists.get(), s().prefs.get()));
    EXPECT_TRUE(visibleCompleted(s().tasks.get(), s().lists.get(), s().prefs.get()).empty());
    EXPECT_EQ(targetListID(s().lists.get(), s().prefs.get()), s().lists.get()[0].id);
}

TEST_F(StoreTasksTest, MovingGoesToTheTopAndSubtasksBecomeTopLevel) {
    const UUID home = s().lists.get()[0].id;
    const UUID work = s().addList("Work");
    const UUID a = *s().addTask("a", std::nullopt, home);
    const UUID sub = add("sub", a);
    // Only another program's edit makes a subtask of a subtask.
    const UUID grandchild = *s().addTask("grandchild", std::nullopt, home);
    s().update(grandchild, [&](TaskItem& item) { item.parentID = sub; });
    const UUID w = *s().addTask("w", std::nullopt, work);

    s().move(a, work);
    EXPECT_EQ(at(a).listID, work);
    // Moving puts a one below w, the lowest order in Work, and its direct child sub follows it.
    EXPECT_EQ(at(a).order, at(w).order - 1);
    EXPECT_EQ(at(sub).listID, work);
    EXPECT_EQ(at(grandchild).listID, home); // only direct children follow

    s().move(w, work); // its own list: to the top
    // Moving within its own list still lifts w to the top, one below a.
    EXPECT_EQ(at(w).order, at(a).order - 1);
    s().move(sub, home);
    EXPECT_FALSE(at(sub).parentID);
    // A subtask moved to another list loses its parent and starts at -1, while grandchild keeps
    // sub as its parent.
    EXPECT_EQ(at(sub).order, -1);
    EXPECT_EQ(at(grandchild).parentID, sub);

    const auto writesBefore = writes();
    s().move(UUID::random(random), work);
    queue.advance(0.4);
    // An unknown id leaves the tasks as they were, and the test expects exactly one write after
    // the save delay.
    EXPECT_EQ(writes(), writesBefore + 1);

    EXPECT_EQ(titles(allOpenTasks(s().tasks.get(), s().lists.get())),
              (std::vector<std::string>{"sub", "grandchild", "w", "a"}));
    // Four tasks are listed open, but openCount gives 3, leaving out grandchild, which still has a
    // parent.
    EXPECT_EQ(openCount(s().tasks.get()), 3u);
    EXPECT_EQ(taskTitle(s().tasks.get(), std::nullopt), std::nullopt);
}

TEST_F(StoreTasksTest, ListsAreNamedSelectedAndDeletedUndoably) {
    const UUID first = s().lists.get()[0].id;
    EXPECT_EQ(s().lists.get().size(), 1u);
    // The only list is never deleted, and no undo is offered.
    s().deleteList(first); // the last list stays
    EXPECT_EQ(s().lists.get().size(), 1u);
    EXPECT_FALSE(s().undoLabel.get());

    const UUID blank = s().addList(" \t ");
    // A blank name becomes "Untitled list", and the new list is selected.
    EXPECT_EQ(s().lists.get()[1].name, "Untitled list");
    EXPECT_EQ(s().prefs.get().selectedListID, blank);
    const UUID spaced = s().addList("  Work  ");
    EXPECT_EQ(s().lists.get()[2].name, "  Work  ");
    // addList keeps the spaces but renaming trims them; a blank rename keeps the old name.
    s().renameList(spaced, "  Work  ");
    EXPECT_EQ(s().lists.get()[2].name, "Work");
    s().renameList(spaced, "   ");
    EXPECT_EQ(s().lists.get()[2].name, "Work");

    const UUID task = add("w");
    s().start(TimerMode::stopwatch, task);
    // Deleting a list removes its tasks, detaches the timer from them and selects the first list.
    s().deleteList(spaced);
    EXPECT_EQ(s().undoLabel.get(), "Deleted \u201CWork\u201D");
    EXPECT_EQ(s().prefs.get().selectedListID, first);
    EXPECT_TRUE(s().tasks.get().empty());
    EXPECT_FALSE(s().timer.get().taskID);

    const UUID since = s().addList("Since");
    const UUID elsewhere = add("elsewhere");
    s().undo();
    ASSERT_EQ(s().lists.get().size(), 4u);
    EXPECT_EQ(s().lists.get()[2].id, spaced);
    EXPECT_EQ(s().lists.get()[3].id, since);
    EXPECT_EQ(s().tasks.get().size(), 2u);
    EXPECT_EQ(at(task).listID, spaced);
    EXPECT_EQ(at(elsewhere).listID, since);
    // Undo restores Work at its old index and its task, but leaves the selection on Since, which
    // addList had chosen.
    EXPECT_EQ(s().prefs.get().selectedListID, since);
}

TEST_F(StoreTasksTest, FocusTimeAddsTheCurrentRun) {
    const UUID a = add("a");
    s().start(TimerMode::stopwatch, a);
    queue.advance(30);
    s().finish();
    s().start(TimerMode::stopwatch, a);
    queue.advance(12);
    // 30 s of finished session plus the running 12 s gives 42, and the statistics count the same
    // on the first day.
    EXPECT_DOUBLE_EQ(focusTime(s().sessions.get(), s().timer.get(), s().now.get(), a), 42);
    EXPECT_EQ(s().statistics().focusByDay().begin()->second, 42);
}

} // namespace
} // namespace vesk
