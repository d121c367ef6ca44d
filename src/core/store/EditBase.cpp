#include "core/store/EditBase.hpp"

#include "core/store/ItemPlaces.hpp"
#include "core/store/ListAndTaskRepairs.hpp"

#include <algorithm>

namespace vesk {

namespace {

using Document = std::shared_ptr<const MergeDocument>;

// A state an edit may have started from, with the repairs the store made when it took it in;
// nothing unless it holds every list and task, as only those tell what an edit changed.
Document decodeBase(const FileWriter::Bytes& bytes, const EditBases& bases, Date now) {
    if (Document known = bases.decoded.find(bytes)) return known;
    auto document = decodeMergeDocument(*bytes, now);
    if (!document || !document->whole()) return nullptr;
    ListsAndTasks& parts = document->listsAndTasks;
    takeCreationDates(parts, bases.heldTasks);
    partRepeatedIDs(&*parts.lists, &*parts.tasks, {});
    placeLostTasks(*parts.tasks, *parts.lists);
    Document base = std::make_shared<const MergeDocument>(std::move(*document));
    bases.decoded.keep(bytes, base);
    return base;
}

// The edit's lists, or none where it leaves them alone: an empty "lists" does, as a missing one.
const std::vector<TaskList>* editedLists(const ListsAndTasks& edit) {
    return edit.lists && !edit.lists->empty() ? &*edit.lists : nullptr;
}

const std::vector<TaskItem>* editedTasks(const ListsAndTasks& edit) {
    return edit.tasks ? &*edit.tasks : nullptr;
}

// Whether `edit` (null: it leaves these alone) holds every change `taken` made to `root`.
template <class Item>
bool holdsChanges(const std::vector<Item>* edit, const std::vector<Item>& taken,
                  const std::vector<Item>& root) {
    bool holds = true;
    if (edit) eachChangeHeld(*edit, taken, root, [&](bool held) { return holds = held; });
    return holds;
}

// Whether the edit was written after `taken`, from the same state `root`, by the same program.
bool buildsOn(const ListsAndTasks& edit, const MergeDocument& taken, const MergeDocument& root) {
    const ListsAndTasks& after = taken.listsAndTasks;
    const ListsAndTasks& before = root.listsAndTasks;
    return holdsChanges(editedLists(edit), *after.lists, *before.lists) &&
           holdsChanges(editedTasks(edit), *after.tasks, *before.tasks);
}

// The state the edit names, held by the store under its revision, or the latest document other
// programs wrote from it that the edit builds on; nothing when that state is forgotten.
std::optional<EditBase> namedBase(const ListsAndTasks& edit,
                                  const std::vector<RememberedStates::Named>& named, const EditBases& bases,
                                  Date now) {
    const auto root = std::find_if(named.begin(), named.end(), [](const auto& state) { return state.held; });
    if (root == named.end()) return std::nullopt;
    EditBase base;
    base.bytes = root->bytes;
    base.document = decodeBase(root->bytes, bases, now);
    base.named = true;
    if (!base.document) return std::nullopt;
    for (auto later = named.rbegin(); later->bytes != root->bytes; ++later) {
        Document taken = later->held ? nullptr : decodeBase(later->bytes, bases, now);
        if (!taken) continue;
        if (buildsOn(edit, *taken, *base.document)) {
            base.bytes = later->bytes;
            base.document = std::move(taken);
            base.earlierWrite = true;
            return base;
        }
        base.otherWriters.push_back(std::move(taken));
    }
    return base;
}

// How many fields of an item the edit holds differ from the base's.
template <class Item> std::size_t fieldsChanged(const Item& edited, const Item& was) {
    std::size_t count = 0;
    eachField(
        edited,
        [&](const char*, const auto& now, const auto& before) { count += sameValue(now, before) ? 0 : 1; },
        was);
    return count + (edited.unknown == was.unknown ? 0 : 1);
}

// How far the edit's items (null: it leaves them alone) are from a state's: an item held by one
// only counts one, an item held by both one for each field that differs.
template <class Item>
std::size_t differences(const std::vector<Item>* edited, const std::vector<Item>& before) {
    if (!edited) return 0;
    const auto old = firstByID(before);
    std::size_t count = 0;
    std::size_t common = 0;
    for (const Item& item : *edited) {
        const Item* was = lookUp(old, item.id);
        if (!was) {
            ++count;
            continue;
        }
        ++common;
        if (!(item == *was)) count += fieldsChanged(item, *was);
    }
    return count + (before.size() - std::min(common, before.size()));
}

// Of the candidates, the one the edit differs least from, the first among equals; no base when
// none decodes.
EditBase guessedBase(const ListsAndTasks& edit, const std::vector<FileWriter::Bytes>& candidates,
                     const EditBases& bases, Date now) {
    EditBase best;
    std::size_t fewest = 0;
    for (const FileWriter::Bytes& candidate : candidates) {
        Document document = decodeBase(candidate, bases, now);
        if (!document) continue;
        const ListsAndTasks& parts = document->listsAndTasks;
        const std::size_t count =
            differences(editedLists(edit), *parts.lists) + differences(editedTasks(edit), *parts.tasks);
        // What the merge asks of the states the guess may have missed, answered without decoding.
        if (candidate->size() <= DecodedStates::mostBytes) best.compared.emplace_back(candidate, document);
        if (!best.document || count < fewest) {
            best.bytes = candidate;
            best.document = std::move(document);
            fewest = count;
        }
    }
    return best;
}

} // namespace

EditBase findEditBase(const ListsAndTasks& edit, const EditBases& bases, Date now) {
    std::vector<RememberedStates::Named> named;
    // Another Vesk's file names its own state and the one of this Vesk's it took in last; one
    // that names no state of its own is no other Vesk's, whatever else it carries.
    for (const std::string* revision : {&edit.revision, &edit.mergedFrom})
        if (named = bases.states.named(*revision); !named.empty() || edit.revision.empty()) break;
    if (auto base = namedBase(edit, named, bases, now)) return std::move(*base);
    // A guess, among what the edit names if the state itself is forgotten, then the recent states.
    std::vector<FileWriter::Bytes> candidates;
    const auto add = [&](const FileWriter::Bytes& state) {
        if (state && std::find(candidates.begin(), candidates.end(), state) == candidates.end())
            candidates.push_back(state);
    };
    for (const RememberedStates::Named& state : named)
        add(state.bytes);
    add(bases.preferred);
    for (const FileWriter::Bytes& state : bases.states.recent())
        add(state);
    EditBase guess = guessedBase(edit, candidates, bases, now);
    guess.history = [&states = bases.states](std::size_t back) { return states.newestFirst(back); };
    return guess;
}

} // namespace vesk
