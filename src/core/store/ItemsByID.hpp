#pragma once

#include "core/model/Uuid.hpp"

#include <unordered_map>
#include <vector>

namespace vesk {

// The first element with each id, as a lookup by id finds it when an id is given twice.
template <class Item> std::unordered_map<UUID, const Item*> firstByID(const std::vector<Item>& items) {
    std::unordered_map<UUID, const Item*> found;
    found.reserve(items.size());
    for (const Item& item : items)
        found.try_emplace(item.id, &item);
    return found;
}

template <class Item> const Item* lookUp(const std::unordered_map<UUID, const Item*>& found, const UUID& id) {
    const auto entry = found.find(id);
    return entry == found.end() ? nullptr : entry->second;
}

} // namespace vesk
