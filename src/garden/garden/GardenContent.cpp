/*
 * Turns the growth ledger into what the garden screen says: the order of the trees, the count
 * line, one card per tree, the seedling status and a card's menu. gardenScreen runs the trees
 * through gardenOrder, skips any id it has already placed, and gives each kept tree a subtitle
 * from gardenTreeSubtitle. seedlingStatus finds where the total earned lies between the threshold
 * of the seedlings already unlocked and the next one.
 */
#include "garden/garden/GardenContent.hpp"

#include "core/format/Fmt.hpp"

#include <algorithm>
#include <set>

namespace vesk {
namespace {

// 25·k·(k+1), the total at which seedling k unlocks; large enough for any ledger.
double unlockThreshold(std::int64_t k) {
    // Worked in double, so k·(k+1) is never an integer product; k = 2 gives 25·2·3 = 150.
    const double kk = static_cast<double>(k);
    return 25.0 * kk * (kk + 1.0);
}

} // namespace

bool isCurrentTree(const BonsaiProgress& progress, const GardenTree& tree) {
    // A ledger seed of 0 makes no tree current, not even a stored tree whose own seed is 0.
    return progress.seed != 0 && tree.seed == progress.seed;
}

std::vector<GardenTree> gardenOrder(const BonsaiProgress& progress) {
    std::vector<GardenTree> trees = progress.garden;
    const auto current = [&](const GardenTree& tree) { return isCurrentTree(progress, tree); };
    // When exactly one of the two is current, returning current(a) puts that one first; otherwise
    // the larger plantedAt comes first.
    std::stable_sort(trees.begin(), trees.end(), [&](const GardenTree& a, const GardenTree& b) {
        if (current(a) != current(b)) return current(a);
        return a.plantedAt > b.plantedAt;
    });
    return trees;
}

std::string gardenCountLine(const BonsaiProgress& progress) {
    const std::size_t trees = progress.garden.size();
    return std::to_string(trees) + (trees == 1 ? " tree" : " trees") + " \u00B7 " +
           Fmt::grouped(progress.totalGained()) + " cubes earned";
}

std::string nurseryTitle(std::int64_t availableSeedlings) {
    return availableSeedlings >= 1 ? "Nursery \u00B7 pick your new seedling" : "Nursery";
}

std::string gardenTreeSubtitle(const GardenTree& tree, bool current) {
    const std::string count = Fmt::grouped(shownCubes(tree));
    return current ? "Growing \u00B7 " + count : count + " cubes";
}

GardenScreen gardenScreen(const BonsaiProgress& progress) {
    GardenScreen screen{gardenCountLine(progress), {}};
    std::set<UUID> placed;
    for (const GardenTree& tree : gardenOrder(progress)) {
        // insert reports false for an id already placed, so only the first tree of an id in garden
        // order gets a card, the current tree ahead of any other.
        if (!placed.insert(tree.id).second) continue;
        const bool current = isCurrentTree(progress, tree);
        screen.cards.push_back(
            {tree.id, tree.seed, shownCubes(tree), gardenTreeSubtitle(tree, current), current});
    }
    return screen;
}

double seedlingBarWidth(double fraction) {
    // 0.5 of 54 gives 27; 0.01 gives 0.54, raised to 3 so a sliver still shows; fractions below 0
    // or above 1 are held to the ends.
    return std::max(3.0, seedlingBarLength * std::clamp(fraction, 0.0, 1.0));
}

SeedlingStatus seedlingStatus(const BonsaiProgress& progress) {
    const std::int64_t unlocked = progress.seedlingsUnlocked();
    const std::int64_t available = progress.seedlingsAvailable();
    if (available >= 1) {
        return {true,
                available == 1 ? "A seedling is ready to plant"
                               : std::to_string(available) + " seedlings ready to plant",
                0};
    }
    // With one seedling unlocked and 80 earned, lo is 50 and hi 150, so fraction is 0.3 and 70
    // remain.
    const double total = static_cast<double>(progress.totalGained());
    const double lo = unlockThreshold(unlocked), hi = unlockThreshold(unlocked + 1);
    const double fraction = (total - lo) / std::max(hi - lo, 1.0);
    // The cast drops any fraction of a cube.
    const std::int64_t remaining = static_cast<std::int64_t>(hi - total);
    return {false, "Next seedling in " + Fmt::grouped(remaining), seedlingBarWidth(fraction)};
}

std::vector<MenuEntry> gardenTreeMenu(bool current, std::function<void()> remove) {
    // An empty menu here makes GardenView offer no menu at all.
    if (current) return {};
    MenuEntry entry = MenuEntry::button("Remove from garden", std::move(remove));
    entry.danger = true;
    return {entry};
}

} // namespace vesk
