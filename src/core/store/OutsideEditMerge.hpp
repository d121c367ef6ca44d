#pragma once

#include "core/model/DocumentCoding.hpp"
#include "core/model/TaskModels.hpp"
#include "core/store/EditBase.hpp"
#include "core/time/Date.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vesk {

// Whose values a merge weighs against each other: the store's own, those another program's
// earlier edit from the same state brought into the store, and the edit's.
enum class MergeSide { store, earlierWriter, edit };

// What the result of a merge does not hold of what each side made, by task and list: "\"Milk\""
// with the keys of its fields and members ("title", "sync.at"), or "removed" (the item the side
// held is gone), "brought back" (the item the side removed is back) or "deleted in Vesk" (the
// edit's item stays deleted).
struct MergeLoss {
    struct Dropped {
        MergeSide side = MergeSide::store;
        std::string item;
        std::vector<std::string> what;

        bool operator==(const Dropped&) const = default;
    };
    std::vector<Dropped> dropped;
    // Keys the edit gives twice in one object, whose earlier values reading it dropped.
    std::vector<std::string> keysGivenTwice{};

    bool of(MergeSide side) const {
        for (const Dropped& entry : dropped)
            if (entry.side == side) return true;
        return false;
    }
    // What the store's document holds: its own values and those it took in.
    bool ofStore() const { return of(MergeSide::store) || of(MergeSide::earlierWriter); }
    bool any() const { return !dropped.empty() || !keysGivenTwice.empty(); }
};

// The store's lists and tasks, as a merge reads them.
struct HeldLists {
    const std::vector<TaskList>& lists;
    const std::vector<TaskItem>& tasks;
};

// The result of merging an outside edit's lists and tasks into the store's: nothing where the
// edit leaves them alone.
struct MergedEdit {
    std::optional<std::vector<TaskList>> lists;
    std::optional<std::vector<TaskItem>> tasks;
    std::size_t placed = 0; // tasks the edit left in no view, put back in a list
    MergeLoss loss;
};

// The merge of another program's lists and tasks, one comparison of base, store and edit over
// every list and task and every member at any depth: where the edit changed a value since the
// base, its value; elsewhere the store's; where both changed one object of members, key by key.
// An item the store removed since the base stays removed unless the edit changed it; items the
// store created since stay; tasks the edit left in no view, or without an order, are placed as
// at start-up. What each side made that the result does not hold is its loss; where the base is
// a guess (`now` reads the states it may have been instead) or ambiguous, so is each value of
// the edit's it may have made.
MergedEdit mergeOutsideEdit(const HeldLists& store, const ListsAndTasks& edit, const EditBase& base,
                            Date now);

} // namespace vesk
