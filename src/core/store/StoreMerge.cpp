// Taking another program's edit of the data file into the store: the merge itself is one step
// (OutsideEditMerge, run by OutsideEditIntake); here its result is applied as the program's own
// operations are. What the edit created or completed grows the bonsai as if done in the program,
// completing a task completes its open subtasks, the undo step goes, and a timer on a task that
// went runs on alone.
// Sessions another Vesk logged are added; the rest of the file is the store's, but for the
// members this program does not know.
#include "core/model/FieldVisit.hpp"
#include "core/model/TaskViews.hpp"
#include "core/store/ItemsByID.hpp"
#include "core/store/ListAndTaskRepairs.hpp"
#include "core/store/MemberMerge.hpp"
#include "core/store/MergeDocument.hpp"
#include "core/store/Store.hpp"

#include <algorithm>
#include <unordered_set>

namespace vesk {

namespace {

// The members this program does not know, of one object, merged as in lists and tasks: what
// the edit changed since the base is taken, the others stay.
void takeMembers(UnknownMembers& store, const UnknownMembers& edit, const UnknownMembers& base) {
    std::vector<MemberDifference> apart;
    mergeMembers(store, edit, base, apart);
}

// The members this program does not know of each item, merged by id; the rest stays the store's.
template <class Item>
void takeChangedUnknown(std::vector<Item>& store, const std::vector<Item>& edit,
                        const std::vector<Item>& base) {
    const auto edited = firstByID(edit);
    const auto based = firstByID(base);
    for (Item& item : store)
        if (const Item* inEdit = lookUp(edited, item.id)) {
            static const UnknownMembers none;
            const Item* was = lookUp(based, item.id);
            takeMembers(item.unknown, inEdit->unknown, was ? was->unknown : none);
        }
}

// Sessions are the store's, but one the edit added since its base is kept: focus logged by
// another Vesk sharing the file. In order of their start.
void addSessionsOfEdit(std::vector<FocusSession>& store, const std::vector<FocusSession>& edit,
                       const std::vector<FocusSession>& base) {
    const auto held = firstByID(store);
    const auto based = firstByID(base);
    const std::size_t before = store.size();
    for (const FocusSession& session : edit)
        if (!held.contains(session.id) && !based.contains(session.id)) store.push_back(session);
    if (store.size() == before) return;
    std::stable_sort(store.begin(), store.end(),
                     [](const FocusSession& a, const FocusSession& b) { return a.start < b.start; });
}

// Whether the items are the same as a file holds them, dates to the second.
template <class Item> bool allWrittenAlike(const std::vector<Item>& held, const std::vector<Item>& written) {
    return std::equal(held.begin(), held.end(), written.begin(), written.end(),
                      [](const Item& a, const Item& b) { return writtenAlike(a, b); });
}

} // namespace

MergeOutcome Store::takeOutsideEdit(OutsideEdit taken, const EditBases& bases) {
    const auto hold = changes_.hold();
    const Date instant = taken.instant;
    MergeDocument& edit = taken.edit;
    const ListsAndTasks& parts = edit.listsAndTasks;
    const EditBase& base = taken.base;
    MergedEdit& result = taken.result;

    MergeOutcome outcome{MergeOutcome::Status::merged};
    outcome.whole = edit.whole();
    outcome.revision = parts.revision;
    // A revision of the store's own whose state is forgotten is no other Vesk's.
    outcome.foreign = !parts.revision.empty() && bases.states.named(parts.revision).empty() &&
                      !bases.states.everHeld(parts.revision);
    sayPlacedTasks(result.placed, path());

    static const MergeDocument none;
    const MergeDocument& was = base.document ? *base.document : none;
    // Its writer's own earlier write, or a member added at the top, is no earlier state put back.
    outcome.earlierState = base.named && !base.earlierWrite && !outcome.foreign && outcome.whole &&
                           base.bytes != bases.states.newest() && parts.lists == was.listsAndTasks.lists &&
                           parts.tasks == was.listsAndTasks.tasks &&
                           parts.unknown == was.listsAndTasks.unknown;
    if (result.lists) lists.set(std::move(*result.lists));
    takeMembers(unknown_, parts.unknown, was.listsAndTasks.unknown);
    if (edit.rest) {
        takeUnknownMembers(*edit.rest, was.rest);
        sessions.update([&](std::vector<FocusSession>& all) {
            addSessionsOfEdit(all, edit.rest->sessions,
                              was.rest ? was.rest->sessions : std::vector<FocusSession>{});
        });
    }
    if (result.tasks) takeTasks(std::move(*result.tasks), instant);

    repairSelectedList();
    if (const auto timed = timer.get().taskID; timed && !taskWithID(tasks.get(), *timed))
        timer.update([](TimerState& state) { state.taskID.reset(); });
    forgetUndo();
    syncTicker();
    // Written back under a fresh revision, so that a program reading the file again names what
    // it read, and the store's settings, timer and growth are on the disk. Only another Vesk's
    // file that holds every list, task and session the store does is left as it is: two Vesks
    // sharing a file through a sync client stop writing once they agree.
    outcome.needsSave =
        !(outcome.foreign && edit.rest && parts.idsDerived == 0 && parts.lists && parts.tasks &&
          allWrittenAlike(lists.get(), *parts.lists) && allWrittenAlike(tasks.get(), *parts.tasks) &&
          allWrittenAlike(sessions.get(), edit.rest->sessions));
    outcome.earlierWrite = base.earlierWrite ? base.bytes : nullptr;
    if (outcome.whole) {
        // What its writer writes next most likely builds on: decoded as a start is.
        placeLostTasks(*edit.listsAndTasks.tasks, *edit.listsAndTasks.lists);
        bases.decoded.keep(bases.edit, std::make_shared<const MergeDocument>(std::move(edit)));
    }
    return outcome;
}

void Store::takeTasks(std::vector<TaskItem> merged, Date instant) {
    const auto held = firstByID(tasks.get());
    // Completed in the file, and not in the store.
    const auto completedHere = [&](const TaskItem& item) {
        const TaskItem* before = lookUp(held, item.id);
        return item.completedAt && (!before || !before->completedAt);
    };
    // As in the program, completing a task completes its open subtasks.
    std::unordered_set<UUID> newlyCompleted;
    for (const TaskItem& item : merged)
        if (completedHere(item)) newlyCompleted.insert(item.id);
    for (TaskItem& item : merged)
        if (!item.completedAt && item.parentID && newlyCompleted.contains(*item.parentID))
            item.completedAt = instant;

    std::int64_t created = 0;
    std::int64_t reward = 0;
    for (TaskItem& item : merged) {
        if (!lookUp(held, item.id)) ++created;
        if (completedHere(item) && !item.rewarded.value_or(false)) {
            item.rewarded = true;
            reward += completionReward();
        }
    }
    tasks.set(std::move(merged));
    if (created > 0) grow(created, GainReason::created);
    if (reward > 0) grow(reward, GainReason::completed);
}

void Store::takeUnknownMembers(const Snapshot& edit, const std::optional<Snapshot>& base) {
    static const Snapshot none;
    const Snapshot& was = base ? *base : none;
    prefs.update([&](Prefs& value) { takeMembers(value.unknown, edit.prefs.unknown, was.prefs.unknown); });
    timer.update(
        [&](TimerState& value) { takeMembers(value.unknown, edit.timer.unknown, was.timer.unknown); });
    sessions.update(
        [&](std::vector<FocusSession>& all) { takeChangedUnknown(all, edit.sessions, was.sessions); });
    if (!edit.bonsai) return;
    static const BonsaiProgress noLedger;
    const BonsaiProgress& ledger = was.bonsai ? *was.bonsai : noLedger;
    bonsai.update([&](BonsaiProgress& value) {
        takeMembers(value.unknown, edit.bonsai->unknown, ledger.unknown);
        takeChangedUnknown(value.garden, edit.bonsai->garden, ledger.garden);
    });
}

} // namespace vesk
