/*
 * Repairs the lists and tasks of a document as it is taken in, and reports each repair on standard
 * error. A repeated id gets a new id made from the repeated one and its repeat number, so the same
 * input always gets the same new ids. Lost tasks are put back in a list and unordered ones get an
 * order. Each report says nothing when nothing changed or the file path is empty.
 */
#include "core/store/ListAndTaskRepairs.hpp"

#include "core/model/TaskOrder.hpp"
#include "core/model/TaskPlaces.hpp"
#include "core/model/ValueHash.hpp"
#include "core/runtime/StandardError.hpp"

#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vesk {

namespace {

std::uint64_t mixed(std::uint64_t value) {
    return mixedBits(value + 0x9E3779B97F4A7C15ULL);
}

// A version-4 id made from the repeated one and which repeat it is.
UUID repeatID(const UUID& id, std::uint64_t repeat) {
    std::uint64_t halves[2];
    std::memcpy(halves, id.bytes().data(), sizeof halves);
    // Both results depend on both halves of the id and on the repeat number.
    const std::uint64_t high = mixed(halves[0] ^ mixed(halves[1] + repeat));
    const std::uint64_t low = mixed(halves[1] ^ mixed(high + repeat));
    UUID::Bytes bytes;
    std::memcpy(bytes.data(), &high, 8);
    std::memcpy(bytes.data() + 8, &low, 8);
    // Sets the version nibble to 4 and the variant bits to binary 10, as RFC 4122 lays out a
    // random id; the other 122 bits come from the mixing.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return UUID(bytes);
}

template <class Item> std::size_t giveOwnIDs(std::vector<Item>& items) {
    std::unordered_set<UUID> taken;
    taken.reserve(items.size());
    bool repeated = false;
    for (const Item& item : items)
        repeated = !taken.insert(item.id).second || repeated;
    if (!repeated) return 0;
    std::unordered_map<UUID, std::uint64_t> seen;
    std::size_t given = 0;
    for (Item& item : items) {
        std::uint64_t& count = seen[item.id];
        // The first holder keeps its id. For the n-th holder, count is n here, so a second copy
        // asks repeatID for repeat 2 and a third for repeat 3.
        if (count++ == 0) continue;
        UUID fresh = repeatID(item.id, count);
        // A new id that is already taken, by an original or an earlier new one, is tried again
        // with the repeat raised by 0x10000 each time; `taken` grows with each new id, so no two
        // new ids match.
        for (std::uint64_t more = count; !taken.insert(fresh).second;)
            fresh = repeatID(item.id, more += 0x10000);
        item.id = fresh;
        ++given;
    }
    return given;
}

} // namespace

void partRepeatedIDs(std::vector<TaskList>* lists, std::vector<TaskItem>* tasks,
                     const std::filesystem::path& file) {
    // Lists and tasks are parted separately, so a list and a task that share an id both keep it.
    const std::size_t repeats = (lists ? giveOwnIDs(*lists) : 0) + (tasks ? giveOwnIDs(*tasks) : 0);
    if (repeats > 0 && !file.empty())
        sayOnStderr(std::to_string(repeats) + (repeats == 1 ? " task or list" : " tasks or lists") + " of " +
                    file.string() + " had the id of an earlier one; each has an id of its own now");
}

std::size_t placeLostTasks(std::vector<TaskItem>& tasks, const std::vector<TaskList>& lists) {
    // Without lists, no task is put back in one and the count is 0, but orders are still repaired.
    const std::size_t placed = lists.empty() ? 0 : repairListsAndParents(tasks, lists);
    repairMissingOrders(tasks);
    return placed;
}

void sayPlacedTasks(std::size_t placed, const std::filesystem::path& file) {
    if (placed > 0 && !file.empty())
        sayOnStderr(std::to_string(placed) + (placed == 1 ? " task" : " tasks") + " of " + file.string() +
                    " had no list or parent to show in; put back in a list");
}

void sayValueRepairs(const std::vector<std::string>& notes, const std::filesystem::path& file) {
    if (notes.empty() || file.empty()) return;
    std::string said = file.string() + " held values that make no sense, repaired as read: ";
    for (std::size_t at = 0; at < notes.size(); ++at)
        said += (at > 0 ? "; " : "") + notes[at];
    sayOnStderr(said);
}

} // namespace vesk
