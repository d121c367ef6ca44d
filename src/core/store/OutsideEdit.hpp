#pragma once

#include "core/runtime/FileWriter.hpp"
#include "core/store/RememberedStates.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vesk {

// What merging another program's document into the store came to.
struct MergeOutcome {
    enum class Status {
        merged,
        undecodable, // nothing changed
        // Nothing changed: the merge would remove what the store holds, and the document as it
        // stands could not be kept beside the file first.
        deferred,
    };
    Status status = Status::undecodable;
    // The state the edit was found to start from: null when none was known.
    FileWriter::Bytes base{};
    // The edit named that state by its revision, rather than the merge taking the likeliest.
    bool baseNamed = false;
    // The edit holds the very lists and tasks of the state its revision names: that state put
    // back whole (a backup, git), or written back unchanged.
    bool earlierState = false;
    // The edit's revision, and whether it names no state Vesk knows: one another Vesk wrote.
    std::string revision{};
    bool foreign = false;
    // The file must be written again: it lacks something the store holds or a repair, or it
    // names a state it no longer is.
    bool needsSave = true;
    // The edit holds every list and task: what the next edit may be based on.
    bool whole = false;
};

// What of the store's a merge takes away: tasks and lists it held, and its own changes since
// the edit's base put back, one entry for each task or list ("\"Buy milk\" (completedAt)"); for
// an edit that names no state, every value it changed.
struct MergeLoss {
    std::size_t tasks = 0;
    std::size_t lists = 0;
    std::vector<std::string> putBack;
    // The edit named no state it started from: `putBack` holds every value it changed.
    bool guessed = false;

    bool any() const { return tasks > 0 || lists > 0 || !putBack.empty(); }
};

// Keeps the store's document as it stands before a merge that takes away what it says; false
// when no copy can be made.
using KeepBefore = std::function<bool(const MergeLoss& loss)>;

// The states an edit may have started from: the one it names by its revision (or by the other
// Vesk's state it merged last), else the likeliest of the recent ones, `preferred` first.
struct EditBases {
    const RememberedStates& states;
    FileWriter::Bytes preferred;
};

// Merges another program's document into the store: what it changed since the state it started
// from is taken, what the store changed since stays.
using MergeEdit =
    std::function<MergeOutcome(const std::string& bytes, const EditBases& bases, const KeepBefore& keepBefore)>;

} // namespace vesk
