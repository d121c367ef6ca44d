#pragma once

#include "core/model/TaskModels.hpp"
#include "core/runtime/FileWriter.hpp"
#include "core/store/DecodedStates.hpp"
#include "core/store/MergeDocument.hpp"
#include "core/store/RememberedStates.hpp"
#include "core/time/Date.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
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
    // Where it is a guess: every state remembered, the newest first, any of which the edit may
    // have started from, read only as far as asked (RememberedStates::newestFirst); and those it
    // was chosen among, decoded (those of an ordinary size).
    std::function<std::optional<FileWriter::Bytes>(std::size_t back)> history;
    std::vector<std::pair<FileWriter::Bytes, std::shared_ptr<const MergeDocument>>> compared;

    // The edit may lack changes the store took in from other programs, or have taken back its own.
    bool ambiguous() const { return named && !otherWriters.empty(); }
};

// The states an edit may have started from: those it names, else the recent ones, `preferred`
// (when known) first; those decoded lately; and the edit's own bytes, as remembered once taken in.
struct EditBases {
    const RememberedStates& states;
    DecodedStates& decoded;
    FileWriter::Bytes edit;
    FileWriter::Bytes preferred;
    // The store's tasks: a state read without a task's creation date takes the store's, as the
    // edit does, so that the instant of its reading is never taken for a change.
    const std::vector<TaskItem>& heldTasks;
};

// The state `edit` started from. One its revision names, of which the latest the edit builds
// on when other programs' documents from it were taken in (an editor writing twice); else a
// guess: the recent state it differs least from, the older among equals, so that a change the
// store made is never read as the edit's where the edit fits both.
EditBase findEditBase(const ListsAndTasks& edit, const EditBases& bases, Date now);

} // namespace vesk
