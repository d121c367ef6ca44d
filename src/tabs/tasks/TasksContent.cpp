/*
 * Turns the store's tasks into what the task list shows. Open top-level tasks become groups, each
 * followed by its open subtasks. Completed tasks give a count and, while the section is open,
 * their rows. tasksContent removes repeated ids, sums focus time in one pass, and fills every row
 * through RowFacts. listRows then flattens the result into keyed rows for the list widget.
 */
#include "tabs/tasks/TasksContent.hpp"

#include "core/format/Fmt.hpp"
#include "core/model/TaskOrder.hpp"
#include "core/model/TaskViews.hpp"
#include "core/model/TextBeginning.hpp"
#include "core/model/TimerReadings.hpp"
#include "core/store/Store.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace vesk {

namespace {

// Logged focus under a minute shows no time on the row: 59 seconds shows nothing, 60 shows
// Fmt::duration(60).
constexpr double minimumShownFocusSeconds = 60;
// A row shows two lines of title and one of note at most: what is beyond them is never copied
// into the rows' contents, measured or laid out (a pasted page in a title keeps the list quick).
constexpr std::size_t titleCharacters = 600;
constexpr std::size_t noteCharacters = 300;

// The untitled flag is set from the empty title, not from this text, so a task actually titled
// "Untitled" is not drawn faint.
std::string titleOrUntitled(const TaskItem& task) {
    return task.title.empty() ? "Untitled" : std::string(textBeginning(task.title, titleCharacters));
}

// Seconds of focus per task, the current run included: what focusTime gives for
// one task, for all of them in one pass over the sessions.
std::unordered_map<UUID, double> focusTimes(const Store& store) {
    std::unordered_map<UUID, double> times;
    for (const FocusSession& session : store.sessions.get())
        if (session.taskID) times[*session.taskID] += session.duration;
    // operator[] starts a missing entry at 0, so the attached task gets its live run even before
    // any session is logged for it.
    if (const auto& attached = store.timer.get().taskID)
        times[*attached] += liveFocus(store.timer.get(), store.now.get());
    return times;
}

// Facts shared by every row of one tasksContent call. It holds references to the store and the
// tour id, so it must not outlive that call's arguments.
struct RowFacts {
    const Store& store;
    const std::optional<UUID>& tourTaskID;
    std::unordered_map<UUID, double> focus;
    std::optional<UUID> timedTaskID;
    Date today;

    TaskRowContent row(const TaskItem& task) const {
        TaskRowContent row;
        row.id = task.id;
        row.title = titleOrUntitled(task);
        row.untitled = task.title.empty();
        row.note = textBeginning(task.notes, noteCharacters);
        // Only the first noteCharacters are copied, so this scan is bounded. Replacing newlines
        // keeps the note on one line.
        std::replace(row.note.begin(), row.note.end(), '\n', ' ');
        if (task.due) row.due = DueDate{*task.due, today};
        row.inFocus = timedTaskID == task.id;
        const auto seconds = focus.find(task.id);
        // A task in focus shows "In focus" instead, so its time is left out even past a minute.
        if (!row.inFocus && seconds != focus.end() && seconds->second >= minimumShownFocusSeconds)
            row.focusedTime = Fmt::duration(seconds->second);
        row.starred = task.starred;
        row.tourTarget = tourTaskID == task.id;
        return row;
    }

    TaskRowContent subtaskRow(const TaskItem& task) const {
        TaskRowContent sub = row(task);
        sub.isSub = true;
        return sub;
    }
};

} // namespace

std::vector<TaskItem> firstOfEachID(std::vector<TaskItem> tasks) {
    std::unordered_set<UUID> seen;
    // insert(...).second is false for an id already seen, so later duplicates are erased and the
    // first keeps its place: ids A, B, A become A, B.
    std::erase_if(tasks, [&](const TaskItem& task) { return !seen.insert(task.id).second; });
    return tasks;
}

EmptyTasksText emptyTasksText(EmptyTasksForm form) {
    switch (form) {
    case EmptyTasksForm::starred:
        return {"star", "No starred tasks", "Star important tasks to see them here"};
    case EmptyTasksForm::fresh:
        return {"circle.dashed", "No tasks yet", "Add one above — Ctrl+N from anywhere in the tarnel"};
    case EmptyTasksForm::allComplete:
        // allComplete falls out of the switch to the shared return below, which also answers any
        // value outside the enum.
        break;
    }
    return {"checkmark.circle", "All tasks complete", std::nullopt};
}

TasksContent tasksContent(const Store& store, const std::optional<UUID>& tourTaskID, bool showCompleted,
                          Date today) {
    const std::vector<TaskItem> open =
        firstOfEachID(visibleOpenTasks(store.tasks.get(), store.lists.get(), store.prefs.get()));
    const std::vector<TaskItem> done =
        firstOfEachID(visibleCompleted(store.tasks.get(), store.lists.get(), store.prefs.get()));
    TasksContent content;
    content.starredView = store.prefs.get().starredView;
    content.fullEmpty = open.empty() && done.empty();
    // With nothing at all, no groups or count are filled, and listRows returns no rows.
    if (content.fullEmpty) return content;
    content.compactEmpty = open.empty();

    RowFacts facts{store, tourTaskID, focusTimes(store), std::nullopt, today};
    // Only an active timer marks a row in focus. Otherwise timedTaskID stays nullopt, and
    // comparing it to a task id is false.
    if (isTimerActive(store.timer.get())) facts.timedTaskID = store.timer.get().taskID;

    // The open subtasks of the shown tasks, gathered in one pass and ordered as
    // subtasksOf orders them (stable, so equal orders keep the array's order).
    std::unordered_map<UUID, std::size_t> groupOf;
    for (std::size_t i = 0; i < open.size(); ++i)
        groupOf.emplace(open[i].id, i);
    std::vector<std::vector<TaskItem>> children(open.size());
    for (const TaskItem& task : store.tasks.get()) {
        // Subtasks come from all of the store's tasks, not only the visible ones. Each is kept
        // only when its parent is a shown open group, so completed subtasks and subtasks of hidden
        // parents are dropped.
        if (!task.parentID || task.completedAt) continue;
        if (const auto group = groupOf.find(*task.parentID); group != groupOf.end())
            children[group->second].push_back(task);
    }

    content.groups.reserve(open.size());
    for (std::size_t i = 0; i < open.size(); ++i) {
        std::stable_sort(children[i].begin(), children[i].end(), [](const TaskItem& a, const TaskItem& b) {
            return orderPrecedes(a.order, b.order);
        });
        // Removing repeated ids after the sort keeps whichever duplicate sorts first, not the one
        // first in the store.
        children[i] = firstOfEachID(std::move(children[i]));
        TaskGroupContent group{facts.row(open[i]), {}};
        group.subtasks.reserve(children[i].size());
        for (const TaskItem& subtask : children[i])
            group.subtasks.push_back(facts.subtaskRow(subtask));
        content.groups.push_back(std::move(group));
    }

    // The count covers every completed task, even while the section is closed, so the header can
    // still show it.
    content.completedCount = done.size();
    if (showCompleted)
        for (const TaskItem& task : done)
            content.completed.push_back({task.id, titleOrUntitled(task)});
    return content;
}

std::string completedHeaderText(std::size_t count) {
    return "Completed (" + std::to_string(count) + ")";
}

std::string groupKey(const UUID& id) {
    // The "g" and "c" prefixes mean a task's group key and completed key never coincide.
    return "g" + id.uuidString();
}

std::string completedRowKey(const UUID& id) {
    return "c" + id.uuidString();
}

std::vector<TasksListRow> listRows(const TasksContent& content) {
    using Kind = TasksListRow::Kind;
    std::vector<TasksListRow> rows;
    if (content.fullEmpty) return rows;
    // The extra 2 leaves room for the compact empty row and the completed header.
    rows.reserve(content.groups.size() + content.completed.size() + 2);
    if (content.compactEmpty) rows.push_back({Kind::compactEmpty, 0, "empty"});
    for (std::size_t i = 0; i < content.groups.size(); ++i)
        rows.push_back({Kind::group, i, groupKey(content.groups[i].task.id)});
    // The header appears whenever anything is completed, even while the section is closed and
    // `completed` is empty.
    if (content.completedCount > 0) rows.push_back({Kind::completedHeader, 0, completedHeaderKey});
    for (std::size_t i = 0; i < content.completed.size(); ++i)
        rows.push_back({Kind::completed, i, completedRowKey(content.completed[i].id)});
    return rows;
}

} // namespace vesk
