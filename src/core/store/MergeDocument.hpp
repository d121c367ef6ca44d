#pragma once

#include "core/model/DocumentCoding.hpp"
#include "core/model/Snapshot.hpp"

#include <optional>
#include <string>
#include <vector>

namespace vesk {

// A document as a merge reads it, decoded once: another program's edit of the data file, or a
// state such an edit started from. Its lists and tasks, and, when it is a whole document, the
// rest of it (sessions another Vesk logged, members this program does not know).
struct MergeDocument {
    ListsAndTasks listsAndTasks;
    std::optional<Snapshot> rest; // its lists and tasks are in `listsAndTasks`

    // It holds every list and task: what an edit written after it may be based on.
    bool whole() const { return listsAndTasks.lists && listsAndTasks.tasks; }
};

// The whole document when it is one, else its lists and tasks; nothing when neither decodes.
std::optional<MergeDocument> decodeMergeDocument(const std::string& bytes, Date now);

// The tasks `document` was read without a creation date take the date `held` gives their id, so
// that the same text read again never moves it, and a date left out is never a change; those
// `held` dates are undated no more, so that a later call gives only the others theirs.
void takeCreationDates(ListsAndTasks& document, const std::vector<TaskItem>& held);

} // namespace vesk
