#pragma once

#include "core/model/BonsaiModels.hpp"
#include "shell/controls/MenuModel.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vesk {

// What the garden shows, decided from the growth ledger alone.

// Whether `tree` is the one that grows; seed 0 names no tree.
bool isCurrentTree(const BonsaiProgress& progress, const GardenTree& tree);

// The current tree first, then the others from the newest planted to the oldest; trees
// planted at the same instant keep their stored order.
std::vector<GardenTree> gardenOrder(const BonsaiProgress& progress);

// "1 tree · 50 cubes earned", "3 trees · 1,204 cubes earned".
std::string gardenCountLine(const BonsaiProgress& progress);

// "Nursery · pick your new seedling" while a seedling can be planted, else "Nursery".
std::string nurseryTitle(std::int64_t availableSeedlings);

// Under a garden card: "Growing · 1,204" on the current tree, "1,204 cubes" on the others.
std::string gardenTreeSubtitle(const GardenTree& tree, bool current);

// One card of the garden: its tree and what the card says of it.
struct GardenCard {
    UUID id;
    std::uint64_t seed = 0;
    std::int64_t cubes = 0; // the count its thumbnail shows
    std::string subtitle;
    bool current = false;
    bool operator==(const GardenCard&) const = default;
};

// What the garden screen shows above and below its nursery: the count line and the cards in
// garden order, where the first of trees that share an id (a hand-edited file) stands for them all.
struct GardenScreen {
    std::string countLine;
    std::vector<GardenCard> cards;
    bool operator==(const GardenScreen&) const = default;
};
GardenScreen gardenScreen(const BonsaiProgress& progress);

// The one-line seedling status under the tree and in the garden: seedlings ready to plant,
// or the cubes to the next one with a bar of 54 points filled to the fraction (at least 3).
struct SeedlingStatus {
    bool ready = false;
    std::string text;
    double barWidth = 0; // points, when not ready
    bool operator==(const SeedlingStatus&) const = default;
};
SeedlingStatus seedlingStatus(const BonsaiProgress& progress);
inline constexpr double seedlingBarLength = 54;
double seedlingBarWidth(double fraction);

// The context menu of a garden card: nothing on the current tree, which cannot be removed;
// "Remove from garden" running `remove` on the others.
std::vector<MenuEntry> gardenTreeMenu(bool current, std::function<void()> remove);

} // namespace vesk
