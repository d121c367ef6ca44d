#include "core/store/EditBase.hpp"

#include "core/model/FieldVisit.hpp"
#include "core/store/ItemsByID.hpp"
#include "core/store/ListAndTaskRepairs.hpp"

#include <algorithm>

namespace vesk {

namespace {

using Document = std::shared_ptr<const MergeDocument>;

// A state an edit may have started from, with the repairs the store made when it took it in;
// nothing unless it holds every list and task, as only those tell what an edit changed.
Document decodeBase(const FileWriter::Bytes& bytes, Date now, DecodedStates& decoded) {
    if (Document known = decoded.find(bytes)) return known;
    auto document = decodeMergeDocument(*bytes, now);
    if (!document || !document->whole()) return nullptr;
    ListsAndTasks& parts = document->listsAndTasks;
    partRepeatedIDs(&*parts.lists, &*parts.tasks, {});
    placeLostTasks(*parts.tasks, *parts.lists);
    Document base = std::make_shared<const MergeDocument>(std::move(*document));
    decoded.keep(bytes, base);
    return base;
}

// The edit's lists, or none where it leaves them alone: an empty "lists" does, as a missing one.
const std::vector<TaskList>* editedLists(const ListsAndTasks& edit) {
    return edit.lists && !edit.lists->empty() ? &*edit.lists : nullptr;
}

const std::vector<TaskItem>* editedTasks(const ListsAndTasks& edit) {
    return edit.tasks ? &*edit.tasks : nullptr;
}

// Whether `now` holds what `changed` made of the members this program does not know in `was`.
bool holdsUnknownChanges(const UnknownMembers& changed, const UnknownMembers& was,
                         const UnknownMembers& now) {
    for (const auto& [key, value] : changed) {
        const auto before = was.find(key);
        if (before != was.end() && before->second == value) continue;
        const auto held = now.find(key);
        if (held == now.end() || held->second != value) return false;
    }
    return std::none_of(was.begin(), was.end(), [&](const auto& member) {
        return !changed.contains(member.first) && now.contains(member.first);
    });
}

// Whether `edit` (null: it leaves these alone) holds every change `taken` made to `root`: what
// it added, each field it changed and what it removed.
template <class Item>
bool holdsChanges(const std::vector<Item>* edit, const std::vector<Item>& taken,
                  const std::vector<Item>& root) {
    if (!edit) return true;
    const auto edited = firstByID(*edit);
    const auto was = firstByID(root);
    for (const Item& item : taken) {
        const Item* before = lookUp(was, item.id);
        if (before && writtenAlike(item, *before)) continue;
        const Item* now = lookUp(edited, item.id);
        if (!now) return false;
        if (!before) {
            if (!writtenAlike(*now, item)) return false;
            continue;
        }
        bool holds = holdsUnknownChanges(item.unknown, before->unknown, now->unknown);
        eachField(
            item,
            [&](const char*, const auto& changed, const auto& old, const auto& held) {
                if (!sameWritten(changed, old) && !sameWritten(held, changed)) holds = false;
            },
            *before, *now);
        if (!holds) return false;
    }
    const auto kept = firstByID(taken);
    return std::none_of(root.begin(), root.end(), [&](const Item& item) {
        return !kept.contains(item.id) && edited.contains(item.id);
    });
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
                                  const std::vector<RememberedStates::Named>& named, DecodedStates& decoded,
                                  Date now) {
    const auto root = std::find_if(named.begin(), named.end(), [](const auto& state) { return state.held; });
    if (root == named.end()) return std::nullopt;
    EditBase base;
    base.bytes = root->bytes;
    base.document = decodeBase(root->bytes, now, decoded);
    base.named = true;
    if (!base.document) return std::nullopt;
    for (auto later = named.rbegin(); later->bytes != root->bytes; ++later) {
        Document taken = later->held ? nullptr : decodeBase(later->bytes, now, decoded);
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
                     DecodedStates& decoded, Date now) {
    EditBase best;
    std::size_t fewest = 0;
    for (const FileWriter::Bytes& candidate : candidates) {
        Document document = decodeBase(candidate, now, decoded);
        if (!document) continue;
        const ListsAndTasks& parts = document->listsAndTasks;
        const std::size_t count =
            differences(editedLists(edit), *parts.lists) + differences(editedTasks(edit), *parts.tasks);
        if (!best.document || count < fewest) {
            best.bytes = candidate;
            best.document = std::move(document);
            fewest = count;
        }
    }
    return best;
}

// Whether a state held any of the `fields` of an item otherwise than the store holds it now.
template <class Item>
bool heldOtherwise(const std::optional<std::vector<Item>>& state, const std::vector<Item>& held,
                   const std::unordered_map<UUID, std::uint32_t>& fields) {
    if (!state || fields.empty()) return false;
    const auto now = firstByID(held);
    for (const Item& item : *state) {
        const auto changed = fields.find(item.id);
        const Item* ours = changed == fields.end() ? nullptr : lookUp(now, item.id);
        if (!ours) continue;
        std::uint32_t bit = 1;
        bool otherwise = false;
        eachField(
            item,
            [&](const char*, const auto& then, const auto& held) {
                if ((changed->second & bit) != 0 && !sameWritten(then, held)) otherwise = true;
                bit <<= 1;
            },
            *ours);
        if (otherwise) return true;
    }
    return false;
}

// Of the ids still `unexplained`, those a state holds: moved to `found`.
void noteHeldBefore(const ListsAndTasks& state, std::unordered_set<UUID>& unexplained,
                    std::unordered_set<UUID>& found) {
    const auto look = [&](const auto& items) {
        if (!items) return;
        for (const auto& item : *items)
            if (unexplained.erase(item.id) > 0) found.insert(item.id);
    };
    look(state.lists);
    look(state.tasks);
}

} // namespace

EditBase findEditBase(const ListsAndTasks& edit, const EditBases& bases, Date now) {
    std::vector<RememberedStates::Named> named;
    for (const std::string* revision : {&edit.revision, &edit.mergedFrom})
        if (named = bases.states.named(*revision); !named.empty()) break;
    if (auto base = namedBase(edit, named, bases.decoded, now)) return std::move(*base);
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
    return guessedBase(edit, candidates, bases.decoded, now);
}

std::vector<std::string> guessedLoss(const GuessedChanges& changes, const RememberedStates& states,
                                     const std::vector<TaskList>& heldLists,
                                     const std::vector<TaskItem>& heldTasks, Date now) {
    std::unordered_set<UUID> unexplained;
    for (const auto& [id, name] : changes.added)
        unexplained.insert(id);
    bool atStake = changes.atStake;
    std::unordered_set<UUID> broughtBack;
    // Every state remembered, until what is said is settled.
    for (const FileWriter::Bytes& state : states.newestFirst()) {
        if (unexplained.empty() && (atStake || (changes.listFields.empty() && changes.taskFields.empty())))
            break;
        const auto parts = decodeListsAndTasks(*state, now);
        if (!parts) continue;
        atStake = atStake || heldOtherwise(parts->lists, heldLists, changes.listFields) ||
                  heldOtherwise(parts->tasks, heldTasks, changes.taskFields);
        noteHeldBefore(*parts, unexplained, broughtBack);
    }
    if (!atStake && broughtBack.empty()) return {};
    std::vector<std::string> names = changes.names;
    for (const auto& [id, name] : changes.added)
        if (broughtBack.contains(id)) names.push_back(name + " (brought back)");
    return names;
}

} // namespace vesk
