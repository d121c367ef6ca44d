#include "core/store/OutsideEditMerge.hpp"

#include "core/store/ItemPlaces.hpp"
#include "core/store/ListAndTaskRepairs.hpp"
#include "core/store/MergeDocument.hpp"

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
    const Item* there = lookUp(state, candidate.id);
    if (!there) return false;
    if (!candidate.held) return true;
    return candidate.place ? !agreeAt(*candidate.held, *there, *candidate.place)
                           : !writtenAlike(*candidate.held, *there);
}

// What of the lists, or of the tasks, each side made that the result does not hold: against the
// base, and where that is a guess or ambiguous, against the other states the edit may have
// started from.
template <class Item> class Losses {
  public:
    using Part = std::optional<std::vector<Item>> ListsAndTasks::*;

    Losses(const std::vector<Item>& base, const EditBase& editBase, Part part, MergeLoss& loss)
        : based_(firstByID(base)), guessed_(!editBase.named || editBase.ambiguous()), loss_(loss) {
        for (const auto& writer : editBase.otherWriters)
            otherWriters_.push_back(firstByID(*(writer->listsAndTasks.*part)));
    }

    // Whether a value of a side's that the base holds too may be that side's making: the base is a
    // guess, or the edit may have been written from another program's document of the same state.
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
            const Item* written = lookUp(writer, candidate.id);
            if (!candidate.held) return !written;
            return written && agreeAt(*written, *candidate.held, *candidate.place);
        });
    }

    std::unordered_map<UUID, const Item*> based_;
    std::vector<std::unordered_map<UUID, const Item*>> otherWriters_;
    bool guessed_;
    MergeLoss& loss_;
    std::vector<Candidate<Item>> pending_;
    std::array<std::unordered_map<UUID, std::size_t>, 3> entries_; // by side: the entry of an item
};

// The item, with what `other` holds of a completion having earned its cubes: that only ever
// becomes true, or completing the task again would earn them twice.
template <class Item> Item keptEarned(Item item, const Item& other) {
    if constexpr (std::is_same_v<Item, TaskItem>)
        if (other.rewarded.value_or(false)) item.rewarded = true;
    return item;
}

// One item all three hold: where the edit changed a value since the base, the edit's; elsewhere
// the store's.
template <class Item>
Item mergeItem(const Item& store, const Item& edit, const Item& base, Losses<Item>& losses) {
    const auto ofEdit = [&](ItemPlace place) {
        losses.consider({MergeSide::edit, edit.id, &edit, &edit, std::move(place)});
    };
    const auto ofStore = [&](ItemPlace place) {
        losses.consider({MergeSide::store, store.id, &store, &store, std::move(place)});
    };
    if (writtenAlike(edit, base)) {
        if (losses.guessed()) eachDifference(store, edit, ofEdit);
        return keptEarned(store, edit);
    }
    if (writtenAlike(store, base)) {
        if (losses.guessed()) eachDifference(store, edit, ofStore);
        return keptEarned(edit, store);
    }
    Item result = store;
    std::size_t index = 0;
    eachField(
        result,
        [&](const char* key, auto& value, const auto& edited, const auto& was) {
            const ItemPlace place{index++, key};
            if (agrees(key, edited, was)) {
                if (losses.guessed() && !agrees(key, value, edited)) ofEdit(place);
                return;
            }
            if (!agrees(key, value, edited)) ofStore(place);
            value = edited;
        },
        edit, base);
    result = keptEarned(std::move(result), edit);
    std::vector<MemberDifference> apart;
    mergeMembers(result.unknown, edit.unknown, base.unknown, apart);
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
std::vector<Item> mergeItems(const std::vector<Item>& storeItems, const std::vector<Item>& editItems,
                             const std::vector<Item>& baseItems, Losses<Item>& losses) {
    const auto inStore = firstByID(storeItems);
    const auto inBase = firstByID(baseItems);
    std::unordered_set<UUID> inEdit;
    std::vector<Item> result;
    result.reserve(editItems.size());
    for (const Item& edit : editItems) {
        inEdit.insert(edit.id);
        const Item* store = lookUp(inStore, edit.id);
        const Item* base = lookUp(inBase, edit.id);
        if (store && base) {
            result.push_back(mergeItem(*store, edit, *base, losses));
        } else if (store) {
            // Made on both sides since the base, or a guessed base lacks it: the edit's.
            eachDifference(*store, edit, [&](ItemPlace place) {
                losses.lose({MergeSide::store, store->id, store, store, std::move(place)});
            });
            result.push_back(keptEarned(edit, *store));
        } else if (!base || !writtenAlike(edit, *base)) {
            losses.consider({MergeSide::store, edit.id, nullptr, &edit});
            result.push_back(edit);
        } else {
            losses.consider({MergeSide::edit, edit.id, &edit, &edit});
        }
    }
    for (const Item& store : storeItems) {
        if (inEdit.contains(store.id)) continue;
        if (inBase.contains(store.id)) {
            losses.lose({MergeSide::store, store.id, &store, &store});
            continue;
        }
        if (losses.guessed()) losses.consider({MergeSide::edit, store.id, nullptr, &store});
        result.push_back(store);
    }
    return result;
}

} // namespace

MergedEdit mergeOutsideEdit(const HeldLists& store, const ListsAndTasks& edit, const EditBase& base,
                            Date now) {
    static const std::vector<TaskList> noLists;
    static const std::vector<TaskItem> noTasks;
    const ListsAndTasks* based = base.document ? &base.document->listsAndTasks : nullptr;
    const std::vector<TaskList>& baseLists = based ? *based->lists : noLists;
    const std::vector<TaskItem>& baseTasks = based ? *based->tasks : noTasks;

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
    // value went may be the one the edit started from, and that value the side's own. So may
    // another program's document of a state the edit names (an editor's undo of its own write).
    const auto settle = [&](const ListsAndTasks& state) {
        listLosses.settle(state.lists);
        taskLosses.settle(state.tasks);
        return listLosses.pending() || taskLosses.pending();
    };
    const auto compared = [&](const FileWriter::Bytes& state) {
        return std::any_of(base.compared.begin(), base.compared.end(),
                           [&](const auto& known) { return known.first == state; });
    };
    bool pending = listLosses.pending() || taskLosses.pending();
    for (auto writer = base.otherWriters.begin(); pending && writer != base.otherWriters.end(); ++writer)
        pending = settle((*writer)->listsAndTasks);
    for (auto known = base.compared.begin(); pending && known != base.compared.end(); ++known)
        pending = settle(known->second->listsAndTasks);
    for (std::size_t back = 0; pending && base.history; ++back) {
        const auto state = base.history(back);
        if (!state) break;
        if (!*state || compared(*state)) continue;
        if (auto parts = decodeListsAndTasks(**state, now)) {
            takeCreationDates(*parts, store.tasks);
            pending = settle(*parts);
        }
    }
    return merged;
}

} // namespace vesk
