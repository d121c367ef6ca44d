#include "core/store/OutsideEditMerge.hpp"

#include "core/model/FieldVisit.hpp"
#include "core/store/ItemsByID.hpp"
#include "core/store/ListAndTaskRepairs.hpp"

#include <algorithm>
#include <unordered_set>

namespace vesk {

namespace {

// Where the edit changed a field against the base, its value; elsewhere the store's.
template <class Item> void takeChanged(Item& ours, const Item& theirs, const Item& base) {
    eachField(
        ours,
        [](const char*, auto& mine, const auto& edited, const auto& was) {
            if (!sameValue(edited, was)) mine = edited;
        },
        theirs, base);
    takeChangedMembers(ours.unknown, theirs.unknown, base.unknown);
}

// The edit's items in its order, merged three ways: one it holds and the base held takes its
// changes over the store's item; one the store removed since the base stays removed unless the
// edit changed it. Then the store's items created since the base; one the base held and the edit
// lacks was removed by the other program.
template <class Item>
std::vector<Item> mergeThreeWays(const std::vector<Item>& ours, const std::vector<Item>& theirs,
                                 const std::vector<Item>& base) {
    const auto held = firstByID(ours);
    const auto based = firstByID(base);
    std::unordered_set<UUID> inEdit;
    std::vector<Item> merged;
    merged.reserve(theirs.size());
    for (const Item& item : theirs) {
        inEdit.insert(item.id);
        const Item* mine = lookUp(held, item.id);
        const Item* old = lookUp(based, item.id);
        if (mine && old) {
            Item result = *mine;
            takeChanged(result, item, *old);
            merged.push_back(std::move(result));
        } else if (mine || !old || !(item == *old)) {
            merged.push_back(item);
        }
    }
    for (const Item& mine : ours)
        if (!inEdit.contains(mine.id) && !based.contains(mine.id)) merged.push_back(mine);
    return merged;
}

std::string nameOf(const TaskItem& task) {
    return "\"" + (task.title.empty() ? std::string("Untitled") : task.title) + "\"";
}

std::string nameOf(const TaskList& list) {
    return "the list \"" + list.name + "\"";
}

// One side of a merge's lists or tasks, and the other programs' documents from its base.
template <class Item> struct Sides {
    const std::vector<Item>& held;
    const std::vector<Item>& merged;
    const std::vector<Item>& base;
    std::vector<const std::vector<Item>*> otherWriters;
};

// The held items the merged ones lack, by name.
template <class Item> std::vector<std::string> removedNames(const Sides<Item>& sides) {
    const auto kept = firstByID(sides.merged);
    std::vector<std::string> names;
    std::unordered_set<UUID> seen;
    for (const Item& item : sides.held)
        if (!kept.contains(item.id) && seen.insert(item.id).second) names.push_back(nameOf(item));
    return names;
}

// Whether another program's earlier document holds `value` of the item's field at `index` where
// the base holds another: the store took that change in from it.
template <class Item, class Value>
bool fromOtherWriter(const Sides<Item>& sides, const Item* was, const UUID& id, std::size_t index,
                     const Value& value) {
    return std::any_of(
        sides.otherWriters.begin(), sides.otherWriters.end(), [&](const std::vector<Item>* items) {
            const auto found =
                std::find_if(items->begin(), items->end(), [&](const Item& item) { return item.id == id; });
            if (found == items->end()) return false;
            bool holds = false;
            std::size_t at = 0;
            eachField(
                *found,
                [&](const char*, const auto& theirs, const auto& before) {
                    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(theirs)>, Value>)
                        if (at == index)
                            holds = sameWritten(theirs, value) && !(was && sameWritten(before, value));
                    ++at;
                },
                was ? *was : *found);
            return holds;
        });
}

// The store's changes since the base that the merged items do not hold: fields it changed that
// have other values now, and items it removed that are back. One entry per item and origin,
// naming it and the keys of the fields.
template <class Item> void notePutBack(const Sides<Item>& sides, MergeLoss& loss) {
    const auto mine = firstByID(sides.held);
    const auto based = firstByID(sides.base);
    std::unordered_set<UUID> seen;
    for (const Item& item : sides.merged) {
        if (!seen.insert(item.id).second) continue;
        const Item* ours = lookUp(mine, item.id);
        const Item* was = lookUp(based, item.id);
        if (!ours) {
            if (!was) continue;
            const bool byOther =
                std::any_of(sides.otherWriters.begin(), sides.otherWriters.end(), [&](const auto* items) {
                    return std::none_of(items->begin(), items->end(),
                                        [&](const Item& other) { return other.id == item.id; });
                });
            (byOther ? loss.ofOtherWriters : loss.ofVesk)
                .push_back(nameOf(item) + (byOther ? " (removed)" : " (removed in Vesk)"));
            continue;
        }
        std::string vesk;
        std::string others;
        std::size_t index = 0;
        eachField(
            item,
            [&](const char* key, const auto& now, const auto& app, const auto& before) {
                const std::size_t at = index++;
                if (sameWritten(now, app) || (was && sameWritten(app, before))) return;
                std::string& keys = fromOtherWriter(sides, was, item.id, at, app) ? others : vesk;
                keys += (keys.empty() ? "" : ", ") + std::string(key);
            },
            *ours, was ? *was : *ours);
        if (!vesk.empty()) loss.ofVesk.push_back(nameOf(*ours) + " (" + vesk + ")");
        if (!others.empty()) loss.ofOtherWriters.push_back(nameOf(*ours) + " (" + others + ")");
    }
}

// For an edit that named no state: what the merge changes, removes or adds of the store's.
template <class Item> void noteGuessed(const Sides<Item>& sides, GuessedChanges& changes) {
    const auto mine = firstByID(sides.held);
    const auto based = firstByID(sides.base);
    for (std::string& removed : removedNames(sides)) {
        changes.names.push_back(std::move(removed) + " (removed)");
        changes.atStake = true;
    }
    std::unordered_set<UUID> seen;
    for (const Item& item : sides.merged) {
        if (!seen.insert(item.id).second) continue;
        const Item* ours = lookUp(mine, item.id);
        if (!ours) {
            changes.added.emplace_back(item.id, nameOf(item));
            continue;
        }
        const Item* was = lookUp(based, item.id);
        std::string keys;
        std::uint32_t bit = 1;
        std::uint32_t bits = 0;
        eachField(
            item,
            [&](const char* key, const auto& now, const auto& app, const auto& before) {
                const std::uint32_t field = bit;
                bit <<= 1;
                if (sameWritten(now, app)) return;
                keys += (keys.empty() ? "" : ", ") + std::string(key);
                bits |= field;
                if (!was || !sameWritten(app, before)) changes.atStake = true;
            },
            *ours, was ? *was : *ours);
        if (keys.empty()) continue;
        changes.names.push_back(nameOf(*ours) + " (" + keys + ")");
        (std::is_same_v<Item, TaskList> ? changes.listFields : changes.taskFields)[item.id] = bits;
    }
}

template <class Item> void noteLoss(const Sides<Item>& sides, const EditBase& base, MergedEdit& merged) {
    if (!base.named) return noteGuessed(sides, merged.guessed);
    const std::size_t removed = removedNames(sides).size();
    (std::is_same_v<Item, TaskItem> ? merged.loss.tasks : merged.loss.lists) = removed;
    notePutBack(sides, merged.loss);
}

template <class Item>
std::vector<const std::vector<Item>*> otherWriters(const EditBase& base,
                                                   std::optional<std::vector<Item>> ListsAndTasks::*items) {
    std::vector<const std::vector<Item>*> found;
    for (const auto& document : base.otherWriters)
        found.push_back(&*(document->listsAndTasks.*items));
    return found;
}

} // namespace

MergedEdit mergeOutsideEdit(const std::vector<TaskList>& heldLists, const std::vector<TaskItem>& heldTasks,
                            const ListsAndTasks& edit, const EditBase& base) {
    static const std::vector<TaskList> noLists;
    static const std::vector<TaskItem> noTasks;
    const ListsAndTasks* was = base.document ? &base.document->listsAndTasks : nullptr;
    const std::vector<TaskList>& baseLists = was ? *was->lists : noLists;
    const std::vector<TaskItem>& baseTasks = was ? *was->tasks : noTasks;

    MergedEdit merged;
    // An empty "lists" leaves the lists alone, as a missing one does.
    if (edit.lists && !edit.lists->empty()) {
        merged.lists = mergeThreeWays(heldLists, *edit.lists, baseLists);
        noteLoss(
            Sides<TaskList>{heldLists, *merged.lists, baseLists, otherWriters(base, &ListsAndTasks::lists)},
            base, merged);
    }
    const std::vector<TaskList>& lists = merged.lists ? *merged.lists : heldLists;
    if (edit.tasks) {
        merged.tasks = mergeThreeWays(heldTasks, *edit.tasks, baseTasks);
        merged.placed = placeLostTasks(*merged.tasks, lists);
        noteLoss(
            Sides<TaskItem>{heldTasks, *merged.tasks, baseTasks, otherWriters(base, &ListsAndTasks::tasks)},
            base, merged);
    } else if (merged.lists) {
        // New lists and the store's tasks: none may point at a list that is gone, or it would
        // vanish from every view.
        merged.tasks = heldTasks;
        merged.placed = placeLostTasks(*merged.tasks, lists);
    }
    return merged;
}

void takeChangedMembers(UnknownMembers& ours, const UnknownMembers& theirs, const UnknownMembers& base) {
    for (const auto& [key, value] : theirs)
        if (const auto was = base.find(key); was == base.end() || was->second != value) ours[key] = value;
    for (const auto& [key, value] : base)
        if (!theirs.contains(key)) ours.erase(key);
}

} // namespace vesk
