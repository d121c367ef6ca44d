/*
 * Checks the garden screen's content functions and the nursery's draw of seedlings: the order of
 * the trees, the count line and titles, the seedling status and its bar, the texts and borders of
 * tree cards, and the drawing and refilling of nursery seeds. Random values come from a FakeRandom
 * fed a queue of values, and its draws counter shows how many tries a draw took. The helpers build
 * trees, ledgers holding a cube total and a planted count, and random values that produce a chosen
 * seed.
 */
#include "garden/garden/GardenContent.hpp"

#include "bonsai/VoxelGrower.hpp"
#include "garden/garden/NurseryDraw.hpp"
#include "garden/garden/TreeCardContent.hpp"
#include "render/engine/BonsaiInfo.hpp"
#include "support/FakeRandom.hpp"

#include <gtest/gtest.h>
#include <set>

namespace vesk {
namespace {

// The UUID is all zero, and the planting date is the given Unix seconds.
GardenTree tree(std::uint64_t seed, double plantedAt, std::int64_t cubesGrown = 0) {
    return {UUID{}, seed, dateFromUnixSeconds(plantedAt), cubesGrown};
}

// The whole total goes into one completed gain; a total of zero or less adds none.
BonsaiProgress ledger(std::int64_t total, std::int64_t planted = 0) {
    BonsaiProgress p;
    if (total > 0) p.gains.push_back({Date{}, total, GainReason::completed});
    p.seedlingsPlanted = planted;
    return p;
}

std::vector<std::uint64_t> seedsOf(const std::vector<GardenTree>& trees) {
    std::vector<std::uint64_t> seeds;
    for (const GardenTree& t : trees)
        seeds.push_back(t.seed);
    return seeds;
}

// Takes the species name from the grower's pairing of species and style for the seed.
std::string speciesOf(std::uint64_t seed) {
    return bonsai::VoxelGrower::speciesAndStyle(seed).first.name;
}

// The random value whose draw is `seed`.
std::uint64_t drawing(std::uint64_t seed) {
    // A draw takes the value's top 40 bits plus one, and this is its inverse: ~0 gives (2^40 − 1)
    // + 1 = 2^40, and 0 gives 1.
    return (seed - 1) << 24;
}

TEST(GardenContentTest, CurrentTreeFirstThenNewestFirstWithEqualDatesInStoredOrder) {
    BonsaiProgress progress;
    progress.garden = {tree(1, 100), tree(2, 300), tree(3, 200), tree(4, 300), tree(5, 50)};
    progress.seed = 3;
    // Seed 3 comes first as the current tree, then the 300s with 2 before 4 as stored, then 100
    // and 50.
    EXPECT_EQ(seedsOf(gardenOrder(progress)), (std::vector<std::uint64_t>{3, 2, 4, 1, 5}));
    progress.seed = 0; // no current tree: seed 0 names none, even on a tree that has it
    progress.garden.push_back(tree(0, 10));
    // With no current tree, seed 3 falls back into date order at 200, and the tree with seed 0,
    // planted at 10, goes last.
    EXPECT_EQ(seedsOf(gardenOrder(progress)), (std::vector<std::uint64_t>{2, 4, 3, 1, 5, 0}));
}

TEST(GardenContentTest, CountLineNurseryTitleAndSubtitles) {
    BonsaiProgress progress;
    EXPECT_EQ(gardenCountLine(progress), "0 trees \u00B7 0 cubes earned");
    progress.garden = {tree(1, 0)};
    progress.gains = {{Date{}, 1200, GainReason::created}, {Date{}, 4, GainReason::completed}};
    // Cubes earned add up every gain whatever its reason: 1200 + 4 = 1,204, written with a
    // thousands comma.
    EXPECT_EQ(gardenCountLine(progress), "1 tree \u00B7 1,204 cubes earned");
    progress.garden.push_back(tree(2, 0));
    EXPECT_EQ(gardenCountLine(progress), "2 trees \u00B7 1,204 cubes earned");

    // A count of zero or below gives the bare title, and any positive count adds the prompt.
    EXPECT_EQ(nurseryTitle(-1), "Nursery");
    EXPECT_EQ(nurseryTitle(0), "Nursery");
    EXPECT_EQ(nurseryTitle(1), "Nursery \u00B7 pick your new seedling");
    EXPECT_EQ(nurseryTitle(2), "Nursery \u00B7 pick your new seedling");

    // Both subtitles show the grown cubes plus one: 1203 gives "Growing · 1,204" for the current
    // tree, and 0 gives "1 cubes" for another.
    EXPECT_EQ(gardenTreeSubtitle(tree(1, 0, 1203), true), "Growing \u00B7 1,204");
    EXPECT_EQ(gardenTreeSubtitle(tree(1, 0, 0), false), "1 cubes");
    // The current tree has no menu, and any other offers only removal.
    EXPECT_TRUE(gardenTreeMenu(true, [] {}).empty());
    const auto menu = gardenTreeMenu(false, [] {});
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].title, "Remove from garden");
}

TEST(GardenContentTest, SeedlingStatusCountsReadySeedlingsOrTheCubesToTheNext) {
    // The first seedling comes at 50 cubes, and at no progress the bar keeps its least width of 3.
    EXPECT_EQ(seedlingStatus(ledger(0)), (SeedlingStatus{false, "Next seedling in 50", 3}));
    EXPECT_EQ(seedlingStatus(ledger(50)), (SeedlingStatus{true, "A seedling is ready to plant", 0}));
    EXPECT_EQ(seedlingStatus(ledger(150)).text, "2 seedlings ready to plant");
    // 149: one unlocked and planted, 1 to go of the 100 from 50 to 150.
    const SeedlingStatus near = seedlingStatus(ledger(149, 1));
    EXPECT_EQ(near.text, "Next seedling in 1");
    // 99 of the 100 cubes fills 99% of the 54-point bar.
    EXPECT_NEAR(near.barWidth, 54 * 0.99, 1e-9);
    // More planted than unlocked (an adopted garden): progress, never a negative count.
    EXPECT_FALSE(seedlingStatus(ledger(60, 3)).ready);
    // The cases fit seedling n unlocking at 25·n·(n+1) cubes: 50, then 150. Here 1000 are planted
    // and seedling 1001 needs 25·1001·1002, one cube away. In the next case the gap from
    // 25·999·1000 to 25·1000·1001 is 50,000.
    EXPECT_EQ(seedlingStatus(ledger(25 * 1001 * 1002 - 1, 1000)).text, "Next seedling in 1");
    EXPECT_EQ(seedlingStatus(ledger(25 * 999 * 1000, 999)).text, "Next seedling in 50,000");
}

TEST(GardenContentTest, SeedlingBarIsAtLeastThreePointsAndAtMostItsLength) {
    // The fraction is held between 0 and 1, times 54, and never below 3: 0.01 gives 0.54, so 3;
    // 0.5 gives 27; 1.7 is held at 1, so 54.
    EXPECT_EQ(seedlingBarWidth(-0.5), 3);
    EXPECT_EQ(seedlingBarWidth(0.01), 3);
    EXPECT_EQ(seedlingBarWidth(0.5), 27);
    EXPECT_EQ(seedlingBarWidth(1.7), 54);
}

TEST(GardenContentTest, CardNamesSpeciesAndStyleAndKeepsLockedCardsStill) {
    const std::vector<std::string> names{"Chokkan", "Moyogi",     "Shakan",   "Fukinagashi",
                                         "Bunjin",  "Han-kengai", "Hokidachi"};
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(styleName(bonsai::allStyles[i]), names[i]);

    const auto [species, style] = bonsai::VoxelGrower::speciesAndStyle(42);
    EXPECT_EQ(treeCardTitle(42), species.japanese + " \u00B7 " + styleName(style));
    EXPECT_EQ(treeCardHelp(42, false), species.name);
    EXPECT_EQ(treeCardHelp(42, true), species.name + " \u2014 unlocks with your next seedling");

    // Highlight wins over hover, and a locked card keeps the hairline border and its scale of 1
    // even under the pointer.
    EXPECT_EQ(cardBorder({.highlight = true, .hover = true}), CardBorder::accent);
    EXPECT_EQ(cardBorder({.hover = true}), CardBorder::hovered);
    EXPECT_EQ(cardBorder({.hover = true, .locked = true}), CardBorder::hairline);
    EXPECT_EQ(cardScale({.hover = true}), 1.02);
    EXPECT_EQ(cardScale({.hover = true, .locked = true}), 1.0);
}

TEST(NurseryDrawTest, ThreeSeedsOfThreeSpeciesInRangeAndNeverPlanted) {
    // The largest value comes first, then 0, so the first seed is the largest draw, 2^40.
    test::FakeRandom random({~std::uint64_t{0}, 0});
    const auto seeds = nurserySeedlings({}, random);
    ASSERT_EQ(seeds.size(), 3u);
    EXPECT_EQ(seeds[0], (std::uint64_t{1} << 40)); // the largest draw
    std::set<std::string> species;
    for (std::uint64_t seed : seeds) {
        EXPECT_GE(seed, 1u);
        EXPECT_LE(seed, std::uint64_t{1} << 40);
        species.insert(speciesOf(seed));
    }
    // The three seeds are of three different species.
    EXPECT_EQ(species.size(), 3u);

    // A planted seed is passed over.
    BonsaiProgress progress;
    progress.garden = {tree(seeds[1], 0)};
    // The planted seed is drawn first and passed over, so the next value gives seeds[0].
    test::FakeRandom again({drawing(seeds[1]), drawing(seeds[0])});
    EXPECT_EQ(nurserySeedlings(progress, again).front(), seeds[0]);
}

TEST(NurseryDrawTest, RepeatsASpeciesOnlyFromTheHundredAndFiftiethTryAndStopsAtTwoHundred) {
    // Always the same seed: taken at once, then again at tries 149 and 150.
    test::FakeRandom same(std::deque<std::uint64_t>(300, drawing(77)));
    // The same seed is allowed three times, and the counter ends at 151 draws.
    EXPECT_EQ(nurserySeedlings({}, same), (std::vector<std::uint64_t>{77, 77, 77}));
    EXPECT_EQ(same.draws, 151u);

    // Always a planted seed: nothing, after exactly 200 tries.
    BonsaiProgress progress;
    progress.garden = {tree(77, 0)};
    test::FakeRandom planted(std::deque<std::uint64_t>(300, drawing(77)));
    // When every try gives a planted seed, the draw gives up after 200 tries and returns nothing.
    EXPECT_TRUE(nurserySeedlings(progress, planted).empty());
    EXPECT_EQ(planted.draws, 200u);
}

TEST(NurseryDrawTest, RefillDropsPlantedSeedsAndRedrawsAtTwoOrFewer) {
    test::FakeRandom random;
    BonsaiProgress progress;
    const std::vector<std::uint64_t> three{11, 12, 13};
    // Three unplanted seeds come back as they are, without a single draw.
    EXPECT_EQ(refilledNursery(three, progress, random), three);
    EXPECT_EQ(random.draws, 0u);

    progress.garden = {tree(12, 0)};
    // Seed 12 is dropped as planted, and draws refill the nursery to three seeds, none of them 12.
    const auto redrawn = refilledNursery(three, progress, random);
    EXPECT_EQ(redrawn.size(), 3u);
    for (std::uint64_t seed : redrawn)
        EXPECT_NE(seed, 12u);
    EXPECT_GT(random.draws, 0u);

    const std::vector<std::uint64_t> two{11, 13};
    // A nursery of only two seeds is drawn anew even with nothing planted.
    EXPECT_NE(refilledNursery(two, {}, random), two);
}

} // namespace
} // namespace vesk
