#pragma once

#include "core/model/FieldVisit.hpp"
#include "core/store/ItemsByID.hpp"
#include "core/store/MemberMerge.hpp"

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// A place in a task or a list where two programs may write different values: a field of the
// document's layout, by its index and key, or a member this program does not know, by its path.
struct ItemPlace {
    static constexpr std::size_t noField = static_cast<std::size_t>(-1);
    std::size_t field = noField;
    const char* key = nullptr;
    MemberPath member{};

    std::string name() const { return key ? std::string(key) : memberName(member); }
};

// Whether two values of a field agree as the document holds them: dates to the second. Two
// completion times agree: both sides completed the task. Whether a completion earned its cubes
// only ever becomes true (mergeItem), so two sides never disagree on it. An order left out (a file
// written by hand) is none given, as the repairs place such a task: no change of the other's.
template <class T> bool agrees(const char* key, const T& a, const T& b) {
    if constexpr (std::is_same_v<T, double>)
        if ((std::isnan(a) || std::isnan(b)) && std::string_view(key) == "order") return true;
    if constexpr (std::is_same_v<T, std::optional<Date>>)
        if (a && b && std::string_view(key) == "completedAt") return true;
    if constexpr (std::is_same_v<T, std::optional<bool>>)
        if (std::string_view(key) == "rewarded") return true;
    return sameWritten(a, b);
}

// Whether two versions of an item agree at a place.
template <class Item> bool agreeAt(const Item& a, const Item& b, const ItemPlace& place) {
    if (place.field == ItemPlace::noField) {
        const auto first = memberAt(a.unknown, place.member);
        const auto second = memberAt(b.unknown, place.member);
        return first.has_value() == second.has_value() && (!first || sameJson(*first, *second));
    }
    bool same = true;
    std::size_t index = 0;
    eachField(
        a,
        [&](const char* key, const auto& x, const auto& y) {
            if (index++ == place.field) same = agrees(key, x, y);
        },
        b);
    return same;
}

// Each place at which two versions of an item disagree.
template <class Item, class Each> void eachDifference(const Item& a, const Item& b, Each&& each) {
    if (writtenAlike(a, b)) return;
    std::size_t index = 0;
    eachField(
        a,
        [&](const char* key, const auto& x, const auto& y) {
            const std::size_t at = index++;
            if (!agrees(key, x, y)) each(ItemPlace{at, key});
        },
        b);
    for (MemberPath& path : memberDifferences(a.unknown, b.unknown))
        each(ItemPlace{ItemPlace::noField, nullptr, std::move(path)});
}

// Each change `after` made to `before`, an item it added or removed or a place it changed, told
// as whether `edit` holds it too; `held(bool)` returns whether to go on.
template <class Item, class Held>
void eachChangeHeld(const std::vector<Item>& edit, const std::vector<Item>& after,
                    const std::vector<Item>& before, Held&& held) {
    const auto edited = firstByID(edit);
    const auto was = firstByID(before);
    for (const Item& item : after) {
        const Item* old = lookUp(was, item.id);
        const Item* now = lookUp(edited, item.id);
        if (!old) {
            if (!held(now && writtenAlike(*now, item))) return;
            continue;
        }
        bool goOn = true;
        eachDifference(*old, item, [&](const ItemPlace& place) {
            if (goOn) goOn = held(now && agreeAt(*now, item, place));
        });
        if (!goOn) return;
    }
    const auto kept = firstByID(after);
    for (const Item& item : before)
        if (!kept.contains(item.id) && !held(!edited.contains(item.id))) return;
}

} // namespace vesk
