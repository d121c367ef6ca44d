#pragma once

#include "core/model/BonsaiModels.hpp"
#include "core/model/Prefs.hpp"
#include "core/model/TaskModels.hpp"
#include "core/model/TimerModels.hpp"

#include <optional>
#include <string>
#include <vector>

namespace vesk {

// The saved document: everything the store persists.
struct Snapshot {
    std::vector<TaskList> lists{};        // in display order
    std::vector<TaskItem> tasks{};        // all tasks and subtasks of all lists
    std::vector<FocusSession> sessions{}; // oldest first
    TimerState timer{};
    Prefs prefs{};
    // The store always writes it; a document without it leaves the store's ledger alone.
    std::optional<BonsaiProgress> bonsai{};
    UnknownMembers unknown{}; // of the document itself
    // The saved state's own name, new with each save that changes the file, which programs that
    // keep keys they do not know carry back with their edit; and the name of another Vesk's state
    // this one last took in (a data file shared through a sync client). They tell which state an
    // edit started from; empty when the document names none.
    std::string revision{};
    std::string mergedFrom{};
    // What reading it repaired, one short note each (DocumentRepairs.hpp); never written.
    std::vector<std::string> repairs{};
    // Keys the document gives twice in one object, whose earlier values the reading dropped (the
    // last counts); never written.
    std::vector<std::string> keysGivenTwice{};
    // Tasks read without an id, given one made from their place: the file lacks what names them.
    std::size_t idsDerived = 0;
    // The places in `tasks` of the tasks read without a creation date, which took the reading's
    // `now`; never written.
    std::vector<std::size_t> undatedTasks{};
};

// The same document as the store holds it, with a ledger always present: saved without first
// copying every task and session into a Snapshot.
struct SnapshotParts {
    const std::vector<TaskList>& lists;
    const std::vector<TaskItem>& tasks;
    const std::vector<FocusSession>& sessions;
    const TimerState& timer;
    const Prefs& prefs;
    const BonsaiProgress& bonsai;
    const UnknownMembers& unknown;
    const std::string& revision;
    const std::string& mergedFrom;
};

} // namespace vesk
