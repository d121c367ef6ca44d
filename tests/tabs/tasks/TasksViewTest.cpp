/*
 * Widget tests for the task list view, each run on the fixture's store of fakes, clock, calendar
 * and queue. They act through the add field, clicks, hovers and direct store calls, then check the
 * store's tasks, timer and bonsai gains, and which rows, headers, pills and chips are shown once
 * animations settle. Timed behaviour is driven by advancing the fake queue rather than by waiting:
 * scripted typing, undo expiry and the midnight rollover of a due chip.
 */
#include "tabs/tasks/TasksView.hpp"

#include "core/model/TaskViews.hpp"
#include "core/model/TimerReadings.hpp"
#include "shell/WidgetEvents.hpp"
#include "shell/anim/AnimationManager.hpp"
#include "shell/anim/Presence.hpp"
#include "shell/anim/Transaction.hpp"
#include "shell/controls/CheckCircle.hpp"
#include "shell/controls/DueChip.hpp"
#include "shell/controls/IconButton.hpp"
#include "shell/controls/KeyedRowList.hpp"
#include "shell/controls/PlainButton.hpp"
#include "shell/controls/TextLabel.hpp"
#include "shell/state/TarnelUI.hpp"
#include "shell/state/TourAnchor.hpp"
#include "support/StoreTestBed.hpp"
#include "tabs/tasks/AddTaskRow.hpp"
#include "tabs/tasks/CompletedHeader.hpp"
#include "tabs/tasks/CompletedRow.hpp"
#include "tabs/tasks/EmptyTasks.hpp"
#include "tabs/tasks/TaskGroup.hpp"
#include "tabs/tasks/TaskRow.hpp"
#include "tabs/tasks/TasksViewFixture.hpp"
#include "tabs/tasks/UndoPill.hpp"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace vesk {
namespace {

using TasksViewTest = test::TasksViewFixture;

// Titles are trimmed and each new task goes on top. A blank entry adds nothing and earns no gain.
TEST_F(TasksViewTest, ReturnAddsOneTaskOnTopEmptiesTheFieldAndKeepsTheFocus) {
    EXPECT_TRUE(view->fullEmptyState()->isVisible());
    EXPECT_EQ(view->fullEmptyState()->title(), "No tasks yet");
    EXPECT_FALSE(view->scrollArea()->isVisible());

    view->addRow()->focusField();
    field().setText("  Buy milk ");
    pressReturn();
    field().setText("Call mom");
    pressReturn();
    field().setText("   ");
    pressReturn();

    const auto open = visibleOpenTasks(store->tasks.get(), store->lists.get(), store->prefs.get());
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].title, "Call mom");
    EXPECT_EQ(open[1].title, "Buy milk");
    EXPECT_EQ(gains(GainReason::created), 2u);
    EXPECT_TRUE(field().text().isEmpty());
    EXPECT_TRUE(field().hasFocus());
    settle();
    EXPECT_FALSE(view->fullEmptyState()->isVisible());
    // After settling, the newest task's group targets the top of the list and the older one sits
    // below it.
    EXPECT_EQ(view->rows()->targetTop(groupKey(open[0].id)), 0);
    EXPECT_GT(view->group(open[1].id)->y(), 0);
}

TEST_F(TasksViewTest, TheCheckCircleCompletesOnceAndTheRowLeavesForTheCompletedSection) {
    const UUID id = add("Buy milk");
    QApplication::processEvents(); // the list, shown in place of the empty state, is laid out
    QPointer<TaskGroup> group = view->group(id);
    ASSERT_TRUE(group);
    test::click(group->taskRow()->checkCircle());
    EXPECT_TRUE(taskWithID(store->tasks.get(), id)->completedAt);
    EXPECT_EQ(gains(GainReason::completed), 1u);
    // The group still exists right after completion because it fades out first.
    ASSERT_TRUE(group); // fading out, not yet gone
    settle();
    // settle() flushed the deferred delete, so the QPointer has gone null.
    EXPECT_TRUE(group.isNull());

    // All done: the compact state and the collapsed section, which opens on a click.
    EXPECT_NE(view->rows()->row("empty"), nullptr);
    CompletedHeader* header = view->completedHeader();
    ASSERT_NE(header, nullptr);
    // The header counts completed tasks. The section starts collapsed, so the row appears only
    // after the header is clicked.
    EXPECT_EQ(header->text(), "Completed (1)");
    EXPECT_EQ(view->completedRow(id), nullptr);
    test::click(header);
    settle();
    ASSERT_NE(view->completedRow(id), nullptr);

    // Its circle reopens it, with no second reward.
    test::click(view->completedRow(id)->checkCircle());
    settle();
    EXPECT_FALSE(taskWithID(store->tasks.get(), id)->completedAt);
    // Still 1: reopening neither takes back the gain nor earns another.
    EXPECT_EQ(gains(GainReason::completed), 1u);
    EXPECT_NE(view->group(id), nullptr);
}

TEST_F(TasksViewTest, TheUndoPillOffersTheStoresStepAndLeavesOnUndoOrAfterSixSeconds) {
    const UUID id = add("Buy milk");
    UndoPill* pill = view->undoPill();
    EXPECT_FALSE(pill->isVisible());

    // Deleting inside an animation transaction makes the pill slide in with the store's undo
    // label.
    withAnimation(Animation::tarnelFast, [&] { store->deleteTask(id); });
    EXPECT_TRUE(pill->isVisible());
    EXPECT_EQ(pill->label(), "Deleted “Buy milk”");
    EXPECT_LT(Presence::of(pill)->presence(), 1.0); // slides in
    settle();
    // Once settled, the pill's bottom edge meets the view's bottom edge.
    EXPECT_EQ(pill->y() + pill->height(), view->height());

    test::click(pill->undoButton());
    EXPECT_TRUE(taskWithID(store->tasks.get(), id));
    settle();
    EXPECT_FALSE(pill->isVisible());
    EXPECT_NE(view->group(id), nullptr);

    withAnimation(Animation::tarnelFast, [&] { store->deleteTask(id); });
    settle();
    // Six seconds with no undo let the pill expire, and the task stays deleted.
    queue.advance(6);
    EXPECT_FALSE(pill->isVisible()); // at once: the expiry is not animated
    EXPECT_FALSE(taskWithID(store->tasks.get(), id));
}

TEST_F(TasksViewTest, ALongNameIsCutInsideItsQuotesSoUndoStaysWholeAndClickable) {
    const std::string title(200, 'w');
    const UUID id = add(title.c_str());
    withAnimation(Animation::tarnelFast, [&] { store->deleteTask(id); });
    settle();
    UndoPill* pill = view->undoPill();
    // label() keeps the store's whole text, while the TextLabel inside shows a cut copy.
    EXPECT_EQ(pill->label().toStdString(), "Deleted “" + title + "”"); // the store's label, whole
    EXPECT_LE(pill->width(), view->width());
    const QRect undo(pill->undoButton()->mapTo(view.get(), QPoint()), pill->undoButton()->size());
    EXPECT_TRUE(view->rect().contains(undo));
    // The undo button is never squeezed below its size hint, however long the title.
    EXPECT_GE(undo.width(), pill->undoButton()->sizeHint().width());
    const QString shown = pill->findChild<TextLabel*>()->text();
    EXPECT_TRUE(shown.startsWith("Deleted “wwww"));
    EXPECT_TRUE(shown.endsWith("…”"));
    test::click(pill->undoButton());
    EXPECT_TRUE(taskWithID(store->tasks.get(), id));

    const QFontMetricsF metrics(QFont{});
    // With 1000 px to spare, the label comes back unchanged.
    EXPECT_EQ(fittedUndoLabel("Deleted “Tea”", metrics, 1000), "Deleted “Tea”");
    // One pixel past the width of "Deleted “Café ☕ …”" leaves room for the prefix, the cut mark
    // and the closing quote.
    const QString cut = fittedUndoLabel("Deleted “Café ☕ 🎉 and a long tail”", metrics,
                                        metrics.horizontalAdvance("Deleted “Café ☕ …”") + 1);
    EXPECT_TRUE(cut.startsWith("Deleted “Café")) << cut.toStdString();
    EXPECT_TRUE(cut.endsWith("…”")) << cut.toStdString();
    // The cut ends in "…”", so index size − 3 is the last kept character. It must not be a lone
    // high surrogate.
    EXPECT_FALSE(cut.at(cut.size() - 3).isHighSurrogate()); // never half an emoji
}

TEST_F(TasksViewTest, ScriptedTypingTypesIntoTheFieldThenAdds) {
    ui->typeScripted("Buy milk");
    EXPECT_TRUE(field().hasFocus());
    // After 0.3 s the field holds a prefix of the title, at least four characters long.
    queue.advance(0.3);
    EXPECT_TRUE(QString("Buy milk").startsWith(field().text()));
    EXPECT_GE(field().text().size(), 4);
    queue.advance(0.6);
    EXPECT_TRUE(store->tasks.get().empty()); // added at 8 × 0.07 + 0.35 = 0.91 s
    // 0.3 + 0.6 + 0.02 = 0.92 s passes the 0.91 s point at which the task is added.
    queue.advance(0.02);
    ASSERT_EQ(store->tasks.get().size(), 1u);
    EXPECT_EQ(store->tasks.get()[0].title, "Buy milk");
    EXPECT_TRUE(field().text().isEmpty());

    // The steps of a view that is gone do nothing.
    ui->typeScripted("Gone");
    // The view is destroyed before its scheduled steps come due, so the store keeps its single
    // task.
    view.reset();
    queue.advance(2);
    EXPECT_EQ(store->tasks.get().size(), 1u);
}

TEST_F(TasksViewTest, RowsKeepTheirWidgetsHoverAndMotionAcrossModelChanges) {
    const UUID a = add("a");
    const UUID b = add("b");
    QPointer<TaskGroup> groupA = view->group(a);
    TaskRow* rowA = groupA->taskRow();
    test::hover(rowA);
    ASSERT_NE(rowA->starButton(), nullptr);
    EXPECT_TRUE(rowA->starButton()->isVisible());

    // A new task on top pushes the others down along the animation.
    withAnimation(Animation::tarnelFast, [&] { add("c"); });
    // Four frames into the insert animation, a's group sits partway between its old and new
    // position.
    runFrames(4);
    const int midway = groupA->y();
    // Already lower than the height of b's row, which shows a has started moving down.
    EXPECT_GT(midway, view->rows()->row(groupKey(b))->height());

    // Elsewhere: a star, a change of preferences. Same widgets, still hovered, still moving.
    store->toggleStar(b);
    store->writePrefs([](Prefs& prefs) { prefs.sound = !prefs.sound; });
    // A star and a preference change keep the same group widget rather than rebuilding it.
    EXPECT_EQ(view->group(a), groupA.data());
    EXPECT_TRUE(rowA->isHovered());
    runFrames(2);
    // Two more frames move a further, still short of its target, so the animation was not
    // restarted or cut.
    EXPECT_GT(groupA->y(), midway);
    EXPECT_LT(groupA->y(), view->rows()->targetTop(groupKey(a)));
}

TEST_F(TasksViewTest, HoverShowsPlayAndStarWhichActOnTheTaskAndATapOpensIt) {
    ui->beginTaskStep(); // the tour's own task
    const UUID id = *ui->tourTaskID.get();
    QApplication::processEvents();
    TaskRow* row = view->group(id)->taskRow();
    EXPECT_EQ(tourAnchorOf(row->checkCircle()), TourTarget::welcomeCheck);
    EXPECT_EQ(tourAnchorOf(view->addRow()), TourTarget::addField);
    EXPECT_EQ(row->playButton(), nullptr); // not built before it is needed

    test::hover(row);
    ASSERT_NE(row->playButton(), nullptr);
    EXPECT_TRUE(row->playButton()->isVisible());
    test::click(row->starButton());
    EXPECT_TRUE(taskWithID(store->tasks.get(), id)->starred);
    test::click(row->playButton());
    // Play starts a pomodoro on this very task and leaves the tasks tab selected.
    EXPECT_EQ(store->timer.get().taskID, id);
    EXPECT_EQ(store->timer.get().mode, TimerMode::pomodoro);
    EXPECT_TRUE(isTimerActive(store->timer.get()));
    EXPECT_EQ(ui->tab.get(), TarnelUI::Tab::tasks);
    // In focus now: no play button, even under the pointer.
    EXPECT_FALSE(row->playButton()->isVisible());
    EXPECT_TRUE(row->factsLine()->isVisible());

    test::unhover(row);
    EXPECT_TRUE(row->starButton()->isVisible()); // starred: always
    test::click(row);
    // A click on the row body opens the task's detail.
    EXPECT_EQ(ui->detailID.get(), id);
}

TEST_F(TasksViewTest, AFocusRequestFocusesTheFieldOfAViewThatHeardIt) {
    ui->requestFocusAdd();
    // A request made before this view existed is not replayed to it, so its field stays unfocused.
    view = makeView();
    EXPECT_FALSE(field().hasFocus());
    ui->requestFocusAdd();
    EXPECT_TRUE(field().hasFocus());
}

TEST_F(TasksViewTest, TabFromTheAddFieldGoesOnlyToAFieldThatShowsItHasTheKeyboard) {
    add("Water the moss");
    settle();
    ui->requestFocusAdd();
    ASSERT_TRUE(field().hasFocus());
    // Tab must land on a line or plain-text editor, not on a button or other control.
    test::pressKey(&field(), Qt::Key_Tab);
    const QWidget* now = QApplication::focusWidget();
    EXPECT_TRUE(qobject_cast<const QLineEdit*>(now) || qobject_cast<const QPlainTextEdit*>(now))
        << (now ? now->metaObject()->className() : "nothing");
}

TEST_F(TasksViewTest, ANewFirstTaskScrollsToTheTop) {
    // Thirty tasks overflow the 420 px view, so the scroll bar gets a range.
    for (int i = 0; i < 30; ++i)
        add("task");
    settle();
    QScrollBar* bar = view->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    withAnimation(Animation::tarnelFast, [&] { add("new"); });
    settle();
    // Adding a task that lands first scrolls back to the top.
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(TasksViewTest, ADueChipReadsFromTheNewDayAtMidnight) {
    const UUID id = add("Call the bank");
    // Due at the start of the next calendar day, so the chip first reads Tomorrow.
    store->update(id, [&](TaskItem& task) { task.due = calendar.dayStartFrom(clock.now(), 1); });
    settle();
    const DueChip* chip = nullptr;
    for (QWidget* child : view->findChildren<QWidget*>())
        if (auto* due = dynamic_cast<DueChip*>(child)) chip = due;
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->text().toStdString(), "Tomorrow");
    queue.advance(12 * 3600); // from noon, UTC
    EXPECT_EQ(chip->text().toStdString(), "Today");
}

TEST_F(TasksViewTest, TheTourScrollsItsTaskIntoViewWhereDateSortingPutsItLast) {
    // Twelve tasks due a day apart fill the list under date sorting, and the tour's task lands
    // below them.
    store->writePrefs([](Prefs& prefs) { prefs.sortByDate = true; });
    for (int i = 0; i < 12; ++i) {
        const UUID id = add("dated");
        store->update(id, [&](TaskItem& task) { task.due = clock.now() + std::chrono::hours(24 * i); });
    }
    settle();
    ui->setTour(TourStep::seedling);
    ui->beginTaskStep();
    settle();
    settle(); // the rows built on the way move it once more
    TaskGroup* row = view->group(*ui->tourTaskID.get());
    ASSERT_TRUE(row);
    const QWidget* shown = view->scrollArea()->viewport();
    // A top edge inside the viewport, and a bottom edge within its height, mean the whole row is
    // visible.
    const int top = row->mapTo(shown, QPoint(0, 0)).y();
    EXPECT_GE(top, 0);
    EXPECT_LE(top + row->height(), shown->height());
}

} // namespace
} // namespace vesk
