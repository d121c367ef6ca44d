/*
 * Tests for the task detail view that send real key presses, pastes and clicks into its fields and
 * then check the store, the UI state and what reached disk. Each test builds the view through the
 * fixture's show(). show() lets the task's creation save finish, opens the detail in the UI state,
 * then creates, sizes and shows the view and makes it the active window. Typed edits reach the
 * store on each key, while the disk save waits on the test queue. Edits made with store.update
 * from outside must reach fields that are already open, and a task deleted elsewhere closes the
 * detail on a later queue run.
 */
#include "tabs/detail/TaskDetailView.hpp"

#include "core/model/TaskViews.hpp"
#include "shell/WidgetEvents.hpp"
#include "shell/controls/CheckCircle.hpp"
#include "shell/controls/Chip.hpp"
#include "shell/controls/MiniCalendar.hpp"
#include "shell/controls/TextField.hpp"
#include "shell/state/TarnelUI.hpp"
#include "support/StoreTestBed.hpp"
#include "tabs/detail/DueDateSection.hpp"
#include "tabs/detail/SubtaskSection.hpp"
#include "tabs/detail/TaskTextBinding.hpp"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <functional>
#include <gtest/gtest.h>

namespace vesk {
namespace {

// Members are initialized in declaration order: the store from open(), then the UI state on that
// store and the bed's queue, then the task, so every test starts with one top-level task titled
// "Plan".
class TaskDetailViewTest : public ::testing::Test, protected test::StoreTestBed {
  protected:
    Store& store = open();
    TarnelUI ui{store, queue};
    // addTask returns an optional, and it is dereferenced directly here.
    UUID id = *store.addTask("Plan");
    // Held by pointer so a test can destroy the view while one of its fields still has focus, and
    // so each call to show() replaces the previous view.
    std::unique_ptr<TaskDetailView> view;

    TaskDetailView& show() {
        queue.advance(1); // the task's own save is done
        // Runs before the view is built, so the view starts with detailID already set; the
        // deletion test relies on that value staying set until the queue runs.
        ui.openDetail(id);
        // The view gets the bed's fake clock, calendar, queue and random source, so debounced
        // saves and deferred closes happen only when the test advances the queue.
        view = std::make_unique<TaskDetailView>(store, ui, ViewServices{clock, calendar, queue, random}, id);
        view->resize(378, 420);
        view->show();
        // Keyboard focus needs an active window.
        QApplication::setActiveWindow(view.get());
        return *view;
    }
};

// Typing five characters changes the store on each key, but only one disk write follows, after the
// last key.
TEST_F(TaskDetailViewTest, TypingWritesTheStoreOnEachKeyAndSavesOnceAfterTheLast) {
    TaskDetailView& detail = show();
    // Taken after show(), so the count includes only writes caused by the typing below.
    const std::size_t before = writes();
    detail.titleField()->setFocus();
    detail.titleField()->moveCursor(QTextCursor::End);
    test::typeText(detail.titleField(), " week");
    EXPECT_EQ(taskWithID(store.tasks.get(), id)->title, "Plan week");
    // 0.3 s after the last key, the save still has not run.
    queue.advance(0.3);
    EXPECT_EQ(writes(), before);
    // At 0.4 s in total, exactly one write holds all five keys.
    queue.advance(0.1);
    EXPECT_EQ(writes(), before + 1);
    EXPECT_EQ(onDisk()->tasks[0].title, "Plan week");
    // Typing into the field leaves no undo entry behind.
    EXPECT_FALSE(store.undoLabel.get());

    test::pressKey(detail.titleField(), Qt::Key_Return);
    EXPECT_EQ(taskWithID(store.tasks.get(), id)->title, "Plan week"); // no line break
    EXPECT_TRUE(detail.notesField()->hasFocus());
}

// The field holds only the first editableCharacters characters of a longer title, yet an edit at
// the start keeps the hidden 50000-character tail in the store.
TEST_F(TaskDetailViewTest, AHugeTitleShowsItsBeginningAndKeepsTheRestThroughEdits) {
    const std::string rest(50000, 'r');
    test::edit(store, &Snapshot::tasks,
               [&](auto& all) { all[0].title = std::string(editableCharacters, 'w') + rest; });
    TaskDetailView& detail = show();
    EXPECT_EQ(detail.titleField()->toPlainText().size(), static_cast<qsizetype>(editableCharacters));
    detail.titleField()->setFocus();
    detail.titleField()->moveCursor(QTextCursor::Start);
    test::typeText(detail.titleField(), "A");
    // The typed "A" is prepended to the full stored title, not to the shortened text shown in the
    // field.
    EXPECT_EQ(taskWithID(store.tasks.get(), id)->title, "A" + std::string(editableCharacters, 'w') + rest);
}

// Tab and Backtab move focus between title and notes instead of inserting a tab, and Return in the
// title puts the caret at the end of the notes, so "!" is appended.
TEST_F(TaskDetailViewTest, TabMovesTheKeyboardAndReturnPutsTheCaretAfterTheNotes) {
    test::edit(store, &Snapshot::tasks, [&](auto& all) { all[0].notes = "Sections 3-4"; });
    TaskDetailView& detail = show();
    GrowingTextEdit& title = *detail.titleField();
    GrowingTextEdit& notes = *detail.notesField();
    title.setFocus();
    test::pressKey(&title, Qt::Key_Tab);
    EXPECT_TRUE(notes.hasFocus());
    test::pressKey(&notes, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(title.hasFocus());
    EXPECT_EQ(taskWithID(store.tasks.get(), id)->title, "Plan"); // no tab character

    test::pressKey(&title, Qt::Key_Return);
    test::typeText(&notes, "!");
    EXPECT_EQ(taskWithID(store.tasks.get(), id)->notes, "Sections 3-4!");

    // An edit from elsewhere keeps the caret where it was, within the new text.
    notes.moveCursor(QTextCursor::Start);
    notes.moveCursor(QTextCursor::NextWord);
    // The caret sits at the start of the next word after "Sections".
    const int caret = notes.textCursor().position();
    // The text keeps its length, so the caret keeps its offset.
    store.update(id, [](TaskItem& task) { task.notes = "Sections 3-5!"; });
    EXPECT_EQ(notes.textCursor().position(), caret);
    // The new text is one character long, so the caret ends at offset 1, the end of the new text.
    store.update(id, [](TaskItem& task) { task.notes = "S"; });
    EXPECT_EQ(notes.textCursor().position(), 1);
}

// Ten lines overflow the field, so typing at the end scrolls it; once focus moves to the title,
// the notes scroll back to the top.
TEST_F(TaskDetailViewTest, LongNotesShowTheirBeginningOnceTheKeyboardLeaves) {
    test::edit(store, &Snapshot::tasks, [&](auto& all) { all[0].notes = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10"; });
    TaskDetailView& detail = show();
    GrowingTextEdit& notes = *detail.notesField();
    notes.setFocus();
    notes.moveCursor(QTextCursor::End);
    test::typeText(&notes, "!");
    ASSERT_GT(notes.verticalScrollBar()->value(), 0); // scrolled to the caret while typing
    detail.titleField()->setFocus();
    EXPECT_EQ(notes.verticalScrollBar()->value(), 0);
}

TEST_F(TaskDetailViewTest, PastingFromAClipboardWithNoFormatsChangesNothing) {
    // A subtask of the fixture task, so the subtask section has a row whose title field can be
    // tested.
    const UUID step = *store.addTask("Step", id, std::nullopt);
    TaskDetailView& detail = show();
    // What the clipboard holds when the program that copied has quit and no manager runs.
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    const std::vector<QWidget*> fields{detail.titleField(), detail.notesField(),
                                       detail.subtasks()->addField(),
                                       detail.subtasks()->row(step)->titleField()};
    // Each of the four fields gets focus and Ctrl+V in turn, and none of them may change any title
    // or notes.
    for (QWidget* field : fields) {
        field->setFocus();
        test::pressKey(field, Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(taskWithID(store.tasks.get(), id)->title, "Plan");
    EXPECT_EQ(taskWithID(store.tasks.get(), id)->notes, "");
    EXPECT_EQ(taskWithID(store.tasks.get(), step)->title, "Step");

    // A clipboard that offers both plain text and HTML.
    auto* text = new QMimeData;
    text->setText("Plain");
    text->setHtml("<b>Rich</b>");
    QGuiApplication::clipboard()->setMimeData(text);
    detail.notesField()->setFocus();
    test::pressKey(detail.notesField(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(taskWithID(store.tasks.get(), id)->notes, "Plain"); // plain text only
}

// A view torn down with a field focused inside it, while hidden (as a screen that left a
// closed tarnel is): no handler may reach a half-destroyed view. The sanitizer build checks it.
TEST_F(TaskDetailViewTest, TornDownWhileHiddenWithAFieldFocused) {
    // For each of the four fields, a fresh view is built inside a window, that field gets focus,
    // the view is hidden and then destroyed.
    const UUID step = *store.addTask("Step", id, std::nullopt);
    // The fields are fetched through functions because each iteration builds a new view, and the
    // row pointer must come from that view.
    const std::vector<std::function<QWidget*(TaskDetailView&)>> fields{
        [&](TaskDetailView& d) -> QWidget* { return d.subtasks()->row(step)->titleField(); },
        [](TaskDetailView& d) -> QWidget* { return d.subtasks()->addField(); },
        [](TaskDetailView& d) -> QWidget* { return d.titleField(); },
        [](TaskDetailView& d) -> QWidget* { return d.notesField(); }};
    for (const auto& field : fields) {
        // Declared before show() and destroyed after view.reset() at the end of the iteration, so
        // the view is destroyed while its parent window still exists.
        QWidget window;
        TaskDetailView& detail = show();
        detail.setParent(&window);
        window.show();
        // The outer window becomes the active one, so setFocus below gives the field real keyboard
        // focus.
        QApplication::setActiveWindow(&window);
        QWidget* focused = field(detail);
        focused->setFocus();
        ASSERT_TRUE(focused->hasFocus());
        // Hidden inside a window that stays: nothing else takes the keyboard.
        detail.hide();
        ASSERT_TRUE(focused->hasFocus());
        // Deleting a Qt child widget removes it from its parent, so the window does not delete it
        // a second time.
        view.reset();
    }
}

// The pick chip opens the calendar and is shown as selected; clicking a day sets the due date and
// closes the calendar.
TEST_F(TaskDetailViewTest, APickedDaySetsTheDateAndClosesTheCalendar) {
    TaskDetailView& detail = show();
    DueDateSection& due = *detail.dueSection();
    due.pickChip()->click();
    ASSERT_TRUE(due.calendarOpen());
    EXPECT_TRUE(due.pickChip()->isSelected());
    // Cell index 20 is the 21st cell, which the check below reads as day 21.
    test::click(due.calendar()->dayCells()[20]);
    EXPECT_FALSE(due.calendarOpen());
    ASSERT_TRUE(taskWithID(store.tasks.get(), id)->due);
    // The 21st day of the month the calendar opened on.
    EXPECT_EQ(calendar.civil(*taskWithID(store.tasks.get(), id)->due).day, 21);
}

// Return in the add field creates a subtask, clears the field and keeps focus there; a title of
// only spaces adds nothing; the existing row is then ticked and renamed in place.
TEST_F(TaskDetailViewTest, SubtasksAreAddedTickedAndRenamedInPlace) {
    TaskDetailView& detail = show();
    SubtaskSection& section = *detail.subtasks();
    section.addField()->setFocus();
    test::typeText(section.addField(), "Draft");
    test::pressKey(section.addField(), Qt::Key_Return);
    test::typeText(section.addField(), "   ");
    test::pressKey(section.addField(), Qt::Key_Return);
    const auto subtasks = subtasksOf(store.tasks.get(), id, true);
    // Only one subtask exists, because the three spaces were not added.
    ASSERT_EQ(subtasks.size(), 1u);
    EXPECT_EQ(subtasks[0].title, "Draft");
    EXPECT_TRUE(section.addField()->text().isEmpty());
    EXPECT_TRUE(section.addField()->hasFocus());

    SubtaskRow* row = section.row(subtasks[0].id);
    ASSERT_TRUE(row);
    // The delete control is drawn at 0.6 opacity while idle and at 1.0 once the row's title field
    // has focus.
    EXPECT_DOUBLE_EQ(row->deleteOpacity(), 0.6);
    test::click(row->checkCircle());
    EXPECT_TRUE(taskWithID(store.tasks.get(), subtasks[0].id)->completedAt);
    EXPECT_EQ(section.row(subtasks[0].id), row); // the same row, kept
    row->titleField()->setFocus();
    EXPECT_DOUBLE_EQ(row->deleteOpacity(), 1.0);
    test::typeText(row->titleField(), "!");
    EXPECT_EQ(taskWithID(store.tasks.get(), subtasks[0].id)->title, "Draft!");
}

// The subtask section shows only while the task is top-level; it hides when the task gains a
// parent and comes back with its rows when the parent is cleared.
TEST_F(TaskDetailViewTest, TheSubtaskSectionFollowsWhetherTheTaskIsTopLevel) {
    const UUID home = *store.addTask("Home");
    const UUID step = *store.addTask("Step", id, std::nullopt);
    TaskDetailView& detail = show();
    ASSERT_TRUE(detail.subtasks()->isVisible());
    detail.subtasks()->addField()->setFocus();
    // Made a subtask elsewhere: no field is left that could add a task two levels deep, and
    // what is typed next goes into no other field.
    store.update(id, [&](TaskItem& task) { task.parentID = home; });
    EXPECT_FALSE(detail.subtasks()->isVisible());
    // Hiding the section drops focus from its add field, and no other widget receives it.
    EXPECT_FALSE(QApplication::focusWidget());
    store.update(id, [](TaskItem& task) { task.parentID.reset(); });
    EXPECT_TRUE(detail.subtasks()->isVisible());
    EXPECT_TRUE(detail.subtasks()->row(step));
}

// A deletion in the store does not close the detail during the store's notification; the close
// happens when the queue next runs due work.
TEST_F(TaskDetailViewTest, ATaskDeletedElsewhereClosesTheDetail) {
    show();
    store.deleteTask(id);
    EXPECT_TRUE(ui.detailID.get()) << "closed outside the store's notification";
    queue.runDue();
    EXPECT_FALSE(ui.detailID.get());
}

} // namespace
} // namespace vesk
