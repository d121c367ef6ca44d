#include "core/store/MergeDocument.hpp"

namespace vesk {

std::optional<MergeDocument> decodeMergeDocument(const std::string& bytes, Date now, RandomSource* ids) {
    if (auto snapshot = decodeSnapshot(bytes, now, ids)) {
        MergeDocument document{ListsAndTasks{std::move(snapshot->lists), std::move(snapshot->tasks),
                                             snapshot->unknown, snapshot->revision, snapshot->mergedFrom,
                                             snapshot->keysGivenTwice},
                               std::move(snapshot)};
        return document;
    }
    if (auto parts = decodeListsAndTasks(bytes, now, ids))
        return MergeDocument{std::move(*parts), std::nullopt};
    return std::nullopt;
}

} // namespace vesk
