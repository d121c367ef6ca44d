/*
 * Decodes a document for a merge, as a whole document when it decodes as one, else as lists and
 * tasks alone. Fills in creation dates the document left out from tasks already held.
 */
#include "core/store/MergeDocument.hpp"

#include "core/store/ItemsByID.hpp"

namespace vesk {

std::optional<MergeDocument> decodeMergeDocument(const std::string& bytes, Date now) {
    if (auto snapshot = decodeSnapshot(bytes, now)) {
        return MergeDocument{ListsAndTasks{std::move(snapshot->lists), std::move(snapshot->tasks),
                                           snapshot->unknown, snapshot->revision, snapshot->mergedFrom,
                                           snapshot->keysGivenTwice, snapshot->idsDerived,
                                           std::move(snapshot->undatedTasks)},
                             std::move(snapshot)};
    }
    if (auto parts = decodeListsAndTasks(bytes, now)) return MergeDocument{std::move(*parts), std::nullopt};
    return std::nullopt;
}

void takeCreationDates(ListsAndTasks& document, const std::vector<TaskItem>& held) {
    if (document.undatedTasks.empty() || held.empty() || !document.tasks) return;
    const auto byID = firstByID(held);
    // Positions in undatedTasks index *document.tasks. Each task whose id a held task has takes
    // the date of the first such task and leaves the list; unknown ones stay for a later call.
    std::erase_if(document.undatedTasks, [&](std::size_t place) {
        TaskItem& task = (*document.tasks)[place];
        const TaskItem* known = lookUp(byID, task.id);
        if (known) task.createdAt = known->createdAt;
        return known != nullptr;
    });
}

} // namespace vesk
