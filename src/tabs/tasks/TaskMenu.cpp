/*
 * Builds the context menu of a task row as a list of entries whose actions capture the store by
 * reference and the task by id, so each acts on whatever task holds that id when it is chosen. The
 * "Move to" submenu lists every list but the task's own.
 */
#include "tabs/tasks/TaskMenu.hpp"

#include "core/store/Store.hpp"
#include "shell/anim/Transaction.hpp"

namespace vesk {

std::vector<TaskList> moveTargets(const std::vector<TaskList>& lists, const TaskItem& task) {
    std::vector<TaskList> targets;
    for (const TaskList& list : lists)
        if (list.id != task.listID) targets.push_back(list);
    return targets;
}

std::vector<MenuEntry> taskMenu(Store& store, const TaskItem& task, ViewServices services) {
    const UUID id = task.id;
    // due(days) makes an action that reads today when it is chosen, not when the menu was built. A
    // day the calendar cannot give sets the due date to nullopt, which clears it.
    const auto due = [&store, services, id](int days) {
        return [&store, services, id, days] {
            const std::optional<Date> day = services.calendar.dayStartFrom(store.today.get(), days);
            store.update(id, [&](TaskItem& item) { item.due = day; });
        };
    };
    std::vector<MenuEntry> entries{
        MenuEntry::button("Start pomodoro", [&store, id] { store.start(TimerMode::pomodoro, id); }),
        MenuEntry::button("Start stopwatch", [&store, id] { store.start(TimerMode::stopwatch, id); }),
        MenuEntry::divider(),
        MenuEntry::button(task.starred ? "Remove star" : "Star", [&store, id] { store.toggleStar(id); }),
        MenuEntry::button("Due today", due(0)),
        MenuEntry::button("Due tomorrow", due(1)),
    };
    // With a single list there is nowhere to move to, so no empty submenu appears.
    if (store.lists.get().size() >= 2) {
        std::vector<MenuEntry> lists;
        for (const TaskList& list : moveTargets(store.lists.get(), task))
            lists.push_back(MenuEntry::button(list.name, [&store, id, to = list.id] { store.move(id, to); }));
        entries.push_back(MenuEntry::submenu("Move to", std::move(lists)));
    }
    entries.push_back(MenuEntry::divider());
    entries.push_back(MenuEntry::button("Delete", [&store, id] {
                          // The deletion runs inside the animation transaction, so the row's
                          // removal is animated.
                          withAnimation(Animation::tarnelFast, [&] { store.deleteTask(id); });
                      }).destructive());
    return entries;
}

} // namespace vesk
