#pragma once

#include "core/model/DocumentCoding.hpp"
#include "core/model/TaskModels.hpp"
#include "core/store/EditBase.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vesk {

// What of the store's a merge takes away, one entry for each task or list ("\"Buy milk\"
// (completedAt)"). A change the store took in from another program is held like one of its own.
struct MergeLoss {
    // Tasks and lists the store held that the merged ones lack.
    std::size_t tasks = 0;
    std::size_t lists = 0;
    // The store's changes since the edit's state that the merged items do not hold: values it
    // changed, items it removed that are back. Those that came from other programs' earlier
    // edits from the same state apart.
    std::vector<std::string> ofVesk{};
    std::vector<std::string> ofOtherWriters{};
    // An edit that named no state, whose merge may undo what the store held: every task and list
    // it changes, removes or brings back, as the guess may be wrong about any of them.
    std::vector<std::string> guessed{};
    // Keys the edit gives twice in one object, whose earlier values reading it dropped.
    std::vector<std::string> keysGivenTwice{};

    // Whether it takes away anything the store held.
    bool ofStore() const {
        return tasks > 0 || lists > 0 || !ofVesk.empty() || !ofOtherWriters.empty() || !guessed.empty();
    }
    bool any() const { return ofStore() || !keysGivenTwice.empty(); }
};

// The store's lists and tasks with an outside edit merged in: what the edit changed since its
// state is taken, what the store changed since stays; nothing when the edit leaves them alone.
struct MergedEdit {
    std::optional<std::vector<TaskList>> lists;
    std::optional<std::vector<TaskItem>> tasks;
    std::size_t placed = 0; // tasks the edit left in no view, put back in a list
    // Against a state the edit named.
    MergeLoss loss;
    // Against a guessed one: what may undo what the store held (guessedLoss tells).
    GuessedChanges guessed;
};

// The merge of another program's lists and tasks, three ways: the store's, the edit's and those
// of the state it started from (`base`). Per list, task and field; an item the store removed since
// the base stays removed unless the edit changed it; items the store created since stay; tasks
// the edit left in no view, or without an order, are placed as at start-up.
MergedEdit mergeOutsideEdit(const std::vector<TaskList>& heldLists, const std::vector<TaskItem>& heldTasks,
                            const ListsAndTasks& edit, const EditBase& base);

// The members this program does not know, of one object: each the edit added, changed or removed
// against the base is taken, the others stay.
void takeChangedMembers(UnknownMembers& ours, const UnknownMembers& theirs, const UnknownMembers& base);

} // namespace vesk
