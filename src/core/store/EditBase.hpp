#pragma once

#include "core/model/TaskModels.hpp"
#include "core/runtime/FileWriter.hpp"
#include "core/store/MergeDocument.hpp"
#include "core/store/RememberedStates.hpp"
#include "core/time/Date.hpp"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vesk {

// What may make a guessed base wrong: where the edit may hold a value the store had before, or a
// task or list it let go, for it may have started from an earlier state than the guess.
struct GuessRisks {
    // By id, the fields (a bit each, in the layout's order) whose values differ among the states
    // compared with the edit.
    std::unordered_map<UUID, std::uint32_t> changingFields;
    // Tasks and lists the edit holds and the store does not, which an earlier state held.
    std::unordered_set<UUID> letGo;
};

// The state an outside edit started from, as far as Vesk can tell, decoded once.
struct EditBase {
    FileWriter::Bytes bytes; // null when none is known
    // Decoded, its lists and tasks whole; null when none is known.
    std::shared_ptr<const MergeDocument> document;
    // Named by the edit's revision (or by the other Vesk's state it took in last), not guessed.
    bool named = false;
    // Whole documents other programs wrote from the same named state, which the store took in and
    // the edit does not build on: the store holds their changes, which the edit may take away.
    std::vector<std::shared_ptr<const MergeDocument>> otherWriters;
    // Only for a guess.
    GuessRisks risks;
};

// The states an edit may have started from: those it names, else the recent ones, `preferred`
// (when known) first.
struct EditBases {
    const RememberedStates& states;
    FileWriter::Bytes preferred;
};

// The state `edit` started from. One its revision names, of which the latest the edit builds
// on when other programs' documents from it were taken in (an editor writing twice); else a
// guess: the recent state it differs least from, the older among equals, so that a change the
// store made is never read as the edit's where the edit fits both.
EditBase findEditBase(const ListsAndTasks& edit, const EditBases& bases,
                      const std::vector<TaskList>& heldLists, const std::vector<TaskItem>& heldTasks,
                      Date now);

} // namespace vesk
