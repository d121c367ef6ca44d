#include "core/store/OutsideEditMerge.hpp"

#include "core/store/ItemPlaces.hpp"
#include "core/store/ListAndTaskRepairs.hpp"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace vesk {

namespace {

std::string nameOf(const TaskItem& task) {
    return "\"" + (task.title.empty() ? std::string("Untitled") : task.title) + "\"";
}

std::string nameOf(const TaskList& list) {
    return "the list \"" + list.name + "\"";
}

// A value of one side's that the result does not hold: that side's loss where that side made
// it, which a state the edit may have started from tells by holding another value there.
template <class Item> struct Candidate {
    MergeSide side = MergeSide::store;
    UUID id;
    const Item* held = nullptr;       // the side's item; null where the side lacks it
    const Item* named = nullptr;      // the item as a line names it
    std::optional<ItemPlace> place{}; // none: the item as a whole

    std::string what() const {
        if (place) return place->name();
        if (side == MergeSide::edit) return held ? "deleted in Vesk" : "removed";
        return held ? "removed" : "brought back";
    }
};

// Whether `state` holds, where the candidate is, another value than its side does.
template <class Item>
bool heldOtherwise(const Candidate<Item>& candidate, const std::unordered_map<UUID, const Item*>& state) {
    const Item* was = lookUp(state, candidate.id);
    if (!was) return false;
    if (!candidate.held) return true;
    return candidate.place ? !agreeAt(*candidate.held, *was, *candidate.place)
                           : !writtenAlike(*candidate.held, *was);
}

// What of the lists, or of the tasks, each side made that the result does not hold: against the
// base, and where it is a guess, against the other states the edit may have started from.
template <class Item> class Losses {
  public:
    using Part = std::optional<std::vector<Item>> ListsAndTasks::*;

    Losses(const std::vector<Item>& base, const EditBase& editBase, Part part, MergeLoss& loss)
        : based_(firstByID(base)), guessed_(!editBase.named), loss_(loss) {
        for (const auto& writer : editBase.otherWriters)
            otherWriters_.push_back(firstByID(*(writer->listsAndTasks.*part)));
    }

    // Whether a value of a side's that the base holds too may be that side's making.
    bool guessed() const { return guessed_; }
    bool pending() const { return !pending_.empty(); }

    // The side's loss where the base, or another state the edit may have started from, holds
    // another value.
    void consider(Candidate<Item> candidate) {
        if (heldOtherwise(candidate, based_))
            lose(candidate);
        else if (guessed_)
            pending_.push_back(std::move(candidate));
    }

    void lose(const Candidate<Item>& candidate) {
        const MergeSide side = fromEarlierWriter(candidate) ? MergeSide::earlierWriter : candidate.side;
        auto& entries = entries_[static_cast<std::size_t>(side)];
        const auto [entry, added] = entries.try_emplace(candidate.id, loss_.dropped.size());
        if (added) loss_.dropped.push_back({side, nameOf(*candidate.named), {}});
        std::vector<std::string>& what = loss_.dropped[entry->second].what;
        std::string said = candidate.what();
        if (std::find(what.begin(), what.end(), said) == what.end()) what.push_back(std::move(said));
    }

    // Another state the edit may have started from: what it holds otherwise is lost.
    void settle(const std::optional<std::vector<Item>>& state) {
        if (!state || pending_.empty()) return;
        const auto items = firstByID(*state);
        std::erase_if(pending_, [&](const Candidate<Item>& candidate) {
            if (!heldOtherwise(candidate, items)) return false;
            lose(candidate);
            return true;
        });
    }

  private:
    // Whether the store's value came from another program's earlier edit from the same state.
    bool fromEarlierWriter(const Candidate<Item>& candidate) const {
        if (candidate.side != MergeSide::store || (candidate.held && !candidate.place)) return false;
        return std::any_of(otherWriters_.begin(), otherWriters_.end(), [&](const auto& writer) {
            const Item* theirs = lookUp(writer, candidate.id);
            if (!candidate.held) return !theirs;
            return theirs && agreeAt(*theirs, *candidate.held, *candidate.place);
        });
    }

    std::unordered_map<UUID, const Item*> based_;
    std::vector<std::unordered_map<UUID, const Item*>> otherWriters_;
    bool guessed_;
    MergeLoss& loss_;
    std::vector<Candidate<Item>> pending_;
    std::array<std::unordered_map<UUID, std::size_t>, 3> entries_; // by side: the entry of an item
};

// One item all three hold: where the edit changed a value since the base, the edit's; elsewhere
// the store's.
template <class Item>
Item mergeItem(const Item& mine, const Item& theirs, const Item& was, Losses<Item>& losses) {
    const auto ofEdit = [&](ItemPlace place) {
        losses.consider({MergeSide::edit, theirs.id, &theirs, &theirs, std::move(place)});
    };
    const auto ofStore = [&](ItemPlace place) {
        losses.consider({MergeSide::store, mine.id, &mine, &mine, std::move(place)});
    };
    if (writtenAlike(theirs, was)) {
        if (losses.guessed()) eachDifference(mine, theirs, ofEdit);
        return mine;
    }
    if (writtenAlike(mine, was)) {
        if (losses.guessed()) eachDifference(mine, theirs, ofStore);
        return theirs;
    }
    Item result = mine;
    std::size_t index = 0;
    eachField(
        result,
        [&](const char* key, auto& value, const auto& edit, const auto& base) {
            const ItemPlace place{index++, key};
            if (agrees(key, edit, base)) {
                if (losses.guessed() && !agrees(key, value, edit)) ofEdit(place);
                return;
            }
            if (!agrees(key, value, edit)) ofStore(place);
            value = edit;
        },
        theirs, was);
    std::vector<MemberDifference> apart;
    mergeMembers(result.unknown, theirs.unknown, was.unknown, apart);
    for (MemberDifference& difference : apart) {
        ItemPlace place{ItemPlace::noField, nullptr, std::move(difference.path)};
        if (difference.taken == MemberTaken::edit)
            ofStore(std::move(place));
        else if (losses.guessed())
            ofEdit(std::move(place));
    }
    return result;
}

// The edit's items in its order, merged with the store's; one the store removed since the base
// stays removed unless the edit changed it. Then the store's items created since the base; one
// the base held and the edit lacks was removed by the other program.
template <class Item>
std::vector<Item> mergeItems(const std::vector<Item>& store, const std::vector<Item>& edit,
                             const std::vector<Item>& base, Losses<Item>& losses) {
    const auto held = firstByID(store);
    const auto based = firstByID(base);
    std::unordered_set<UUID> inEdit;
    std::vector<Item> result;
    result.reserve(edit.size());
    for (const Item& theirs : edit) {
        inEdit.insert(theirs.id);
        const Item* mine = lookUp(held, theirs.id);
        const Item* was = lookUp(based, theirs.id);
        if (mine && was) {
            result.push_back(mergeItem(*mine, theirs, *was, losses));
        } else if (mine) {
            // Made on both sides since the base, or a guessed base lacks it: the edit's.
            eachDifference(*mine, theirs, [&](ItemPlace place) {
                losses.lose({MergeSide::store, mine->id, mine, mine, std::move(place)});
            });
            result.push_back(theirs);
        } else if (!was || !writtenAlike(theirs, *was)) {
            losses.consider({MergeSide::store, theirs.id, nullptr, &theirs});
            result.push_back(theirs);
        } else {
            losses.consider({MergeSide::edit, theirs.id, &theirs, &theirs});
        }
    }
    for (const Item& mine : store) {
        if (inEdit.contains(mine.id)) continue;
        if (based.contains(mine.id)) {
            losses.lose({MergeSide::store, mine.id, &mine, &mine});
            continue;
        }
        if (losses.guessed()) losses.consider({MergeSide::edit, mine.id, nullptr, &mine});
        result.push_back(mine);
    }
    return result;
}

} // namespace

MergedEdit mergeOutsideEdit(const HeldLists& store, const ListsAndTasks& edit, const EditBase& base,
                            Date now) {
    static const std::vector<TaskList> noLists;
    static const std::vector<TaskItem> noTasks;
    const ListsAndTasks* was = base.document ? &base.document->listsAndTasks : nullptr;
    const std::vector<TaskList>& baseLists = was ? *was->lists : noLists;
    const std::vector<TaskItem>& baseTasks = was ? *was->tasks : noTasks;

    MergedEdit merged;
    Losses<TaskList> listLosses(baseLists, base, &ListsAndTasks::lists, merged.loss);
    Losses<TaskItem> taskLosses(baseTasks, base, &ListsAndTasks::tasks, merged.loss);
    // An empty "lists" leaves the lists alone, as a missing one does.
    if (edit.lists && !edit.lists->empty())
        merged.lists = mergeItems(store.lists, *edit.lists, baseLists, listLosses);
    const std::vector<TaskList>& lists = merged.lists ? *merged.lists : store.lists;
    if (edit.tasks) {
        merged.tasks = mergeItems(store.tasks, *edit.tasks, baseTasks, taskLosses);
        merged.placed = placeLostTasks(*merged.tasks, lists);
    } else if (merged.lists) {
        // New lists and the store's tasks: none may point at a list that is gone, or it would
        // vanish from every view.
        merged.tasks = store.tasks;
        merged.placed = placeLostTasks(*merged.tasks, lists);
    }
    // A guessed base may be wrong: any state remembered that holds another value where a side's
    // value went may be the one the edit started from, and that value the side's own.
    for (const FileWriter::Bytes& state : base.history) {
        if (!listLosses.pending() && !taskLosses.pending()) break;
        const auto parts = decodeListsAndTasks(*state, now);
        if (!parts) continue;
        listLosses.settle(parts->lists);
        taskLosses.settle(parts->tasks);
    }
    return merged;
}

} // namespace vesk
