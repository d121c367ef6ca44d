/*
 * Checks the pure functions behind the bonsai screen on hand-built values, with no widgets: which
 * screen shows, whether the help starts open, the caption's three lines, the garden mark, the
 * label for today's gain, and the reveal panel's size and texts. Each test sets fields of a
 * BonsaiProgress or passes plain values, then compares the result whole.
 */
#include "garden/bonsai/BonsaiContent.hpp"

#include "shell/state/TarnelUI.hpp"
#include "support/FakeEnvironment.hpp"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using namespace BonsaiContent;

// Only the seed and the grown cubes are set; every other field keeps its default.
GardenTree tree(std::uint64_t seed, std::int64_t grown = 0) {
    GardenTree t;
    t.seed = seed;
    t.cubesGrown = grown;
    return t;
}

TEST(BonsaiContentTest, ScreenIsTheFirstSeedlingUntilTheSeedNamesAGardenTree) {
    BonsaiProgress p;
    EXPECT_EQ(screen(p, false), Screen::firstSeedling);
    p.seed = 7; // names no tree: wins over the open garden too
    EXPECT_EQ(screen(p, true), Screen::firstSeedling);
    EXPECT_EQ(shownCount(p), 0);
    p.garden = {tree(3), tree(7, 1203)};
    EXPECT_EQ(screen(p, false), Screen::tree);
    EXPECT_EQ(screen(p, true), Screen::garden);
    // The count shown for the named tree is one above its grown cubes: seed 7 with 1203 grown
    // gives 1204.
    EXPECT_EQ(shownCount(p), 1204);
}

TEST(BonsaiContentTest, TheHelpStartsOpenWhileItsVariableIsSetEvenEmpty) {
    EXPECT_EQ(helpAtStart(test::environmentOf({{"VESK_SHOW_HELP", ""}})), HelpAtStart::open);
    EXPECT_EQ(helpAtStart(test::environmentOf({})), HelpAtStart::closed);
}

TEST(BonsaiContentTest, CaptionKeepsItsLinesWhileTheTreeIsUnnamed) {
    // With no tree named, the caption still has three lines, the first two a single space each.
    EXPECT_EQ(caption(std::nullopt, 0), (Caption{" ", " ", "0 cubes"}));
    const BonsaiInfo info{"Momiji", "Japanese Maple", "Moyogi · informal upright", 1204};
    EXPECT_EQ(caption(info, 1204),
              (Caption{"Momiji", "JAPANESE MAPLE · MOYOGI · INFORMAL UPRIGHT", "1,204 cubes"}));
}

TEST(BonsaiContentTest, GardenMarkIsTheDotWhileASeedlingIsReadyElseTheTreeCountFromTwo) {
    BonsaiProgress p;
    p.gains.push_back({Date{}, 10, GainReason::completed});
    p.garden = {tree(1)};
    // Ten cubes unlock no seedling, and a single tree gives no count, so the mark is empty.
    EXPECT_EQ(gardenMark(p), GardenMark{});
    p.garden.push_back(tree(2));
    p.garden.push_back(tree(3));
    EXPECT_EQ(gardenMark(p), (GardenMark{GardenMark::Kind::count, 3}));
    p.gains.push_back({Date{}, 40, GainReason::completed}); // 50: one unlocked, none planted
    EXPECT_EQ(gardenMark(p), (GardenMark{GardenMark::Kind::dot, 0}));
    p.seedlingsPlanted = 1;
    // Once the unlocked seedling is planted, the dot gives way to the tree count again.
    EXPECT_EQ(gardenMark(p).kind, GardenMark::Kind::count);
}

TEST(BonsaiContentTest, GainedTodayShowsFromOneCube) {
    EXPECT_EQ(gainedToday(0), std::nullopt);
    EXPECT_EQ(gainedToday(1), "+1 today");
    EXPECT_EQ(gainedToday(12), "+12 today");
}

TEST(BonsaiContentTest, RevealPanelShowsOnlyBesideTheOpenTarnel) {
    const Reveal reveal{UUID{}, 1201, 1204, false};
    const RevealPanel hidden = revealPanel(reveal, false, 24);
    EXPECT_FALSE(hidden.visible);
    EXPECT_EQ(hidden.width, 0);
    // Hidden, the panel has no width, yet a height of 24 asked for gives 30, while 38 below is
    // kept as it is.
    EXPECT_EQ(hidden.height, 30);
    EXPECT_EQ(revealPanel(std::nullopt, true, 38).height, 38);

    // From 1201 to 1204 the gain reads "+3", in a panel 252 wide and 304 high.
    EXPECT_EQ(revealPanel(reveal, true, 30),
              (RevealPanel{true, 252, 304, "+3", "cubes grown", "1,204 total", false}));
    const RevealPanel one = revealPanel(Reveal{UUID{}, 4, 5, true}, true, 30);
    // A gain of one cube takes the singular label, and the reveal's unlocked flag passes through
    // to the panel.
    EXPECT_EQ(one.grownLabel, "cube grown");
    EXPECT_TRUE(one.unlocked);
}

} // namespace
} // namespace vesk
