#pragma once

#include "core/model/TaskModels.hpp"
#include "core/runtime/FileWriter.hpp"
#include "core/store/DecodedStates.hpp"
#include "core/store/MergeDocument.hpp"
#include "core/store/RememberedStates.hpp"
#include "core/time/Date.hpp"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vesk {

// The state an outside edit started from, as far as Vesk can tell, decoded once.
struct EditBase {
    FileWriter::Bytes bytes; // null when none is known
    // Decoded, its lists and tasks whole; null when none is known.
    std::shared_ptr<const MergeDocument> document;
    // Named by the edit's revision (or by the other Vesk's state it took in last), not guessed.
    bool named = false;
    // Another program's document written from that state, which the edit builds on (its writer's
    // earlier write), rather than the state itself.
    bool earlierWrite = false;
    // Whole documents other programs wrote from the same named state, which the store took in and
    // the edit does not build on: the store holds their changes, which the edit may take away.
    std::vector<std::shared_ptr<const MergeDocument>> otherWriters;
};

// What a merge against a guessed base changes of the store's: where the guess was wrong, it may
// undo what the store held.
struct GuessedChanges {
    // The tasks and lists it changes ("\"Milk\" (title)") or removes, by name.
    std::vector<std::string> names;
    // Surely at stake: it removes what the store held, or changes what the store changed since
    // the guessed base.
    bool atStake = false;
    // The fields it changes (a bit each, in the layout's order), by id: at stake where a state
    // the store held had another value there, as the edit may have started from that one.
    std::unordered_map<UUID, std::uint32_t> listFields;
    std::unordered_map<UUID, std::uint32_t> taskFields;
    // Tasks and lists it adds, by id and name: brought back where a state the store held had one.
    std::vector<std::pair<UUID, std::string>> added;
};

// The states an edit may have started from: those it names, else the recent ones, `preferred`
// (when known) first; those decoded lately; and the edit's own bytes, as remembered once taken in.
struct EditBases {
    const RememberedStates& states;
    DecodedStates& decoded;
    FileWriter::Bytes edit;
    FileWriter::Bytes preferred;
};

// The state `edit` started from. One its revision names, of which the latest the edit builds
// on when other programs' documents from it were taken in (an editor writing twice); else a
// guess: the recent state it differs least from, the older among equals, so that a change the
// store made is never read as the edit's where the edit fits both.
EditBase findEditBase(const ListsAndTasks& edit, const EditBases& bases, Date now);

// Of a merge against a guessed base, every task and list it changes, removes or brings back of
// the store's, where any of it may undo what the store held in one of the states it remembers;
// nothing where none may.
std::vector<std::string> guessedLoss(const GuessedChanges& changes, const RememberedStates& states,
                                     const std::vector<TaskList>& heldLists,
                                     const std::vector<TaskItem>& heldTasks, Date now);

} // namespace vesk
