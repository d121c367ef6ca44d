/*
 * Tests the garden screen and its tree cards: card order, clicking a card to make its tree
 * current, removing trees from a context menu, picking a seedling in the nursery, and loading
 * thumbnails only for cards scrolled into view. The fixture builds a store from StoreTestBed, a
 * TarnelUI and fake thumbnails, all sharing one queue. plantGarden must edit the store before
 * show() builds the view. settle() then pumps the widget events, the thumbnail cache's queue and
 * the due tasks, in that order. TreeCardTest adds a controllable clock for the shared
 * AnimationManager, so hover animations can be run to rest.
 */
#include "garden/garden/GardenView.hpp"

#include "garden/FakeThumbnails.hpp"
#include "garden/garden/NurserySection.hpp"
#include "garden/garden/TreeCard.hpp"
#include "render/thumbs/BonsaiThumbnails.hpp"
#include "shell/WidgetEvents.hpp"
#include "shell/controls/SectionTitle.hpp"
#include "shell/controls/TextLabel.hpp"
#include "shell/state/TarnelUI.hpp"
#include "support/StoreTestBed.hpp"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <atomic>
#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::FakeThumbnails;

class GardenViewTest : public ::testing::Test, protected test::StoreTestBed {
  protected:
    // Declared ahead of ui and thumbs because members initialise in declaration order and ui is
    // built from store.
    Store& store = open();
    TarnelUI ui{store, queue};
    FakeThumbnails thumbs{queue};

    // The thumbnails asked for so far, published.
    void settle() {
        // Events first so that cards post their thumbnail requests, then the cache's work is
        // waited out, then due queue tasks deliver what it finished.
        QCoreApplication::processEvents();
        thumbs.cache.waitForQueue();
        queue.runDue();
    }

    // A garden of `count` trees, planted a day apart, the first one current; `cubes` earned.
    void plantGarden(int count, std::int64_t cubes) {
        test::edit(store, &Snapshot::bonsai, [&](BonsaiProgress& progress) {
            // Tree i gets seed 1000+i, a date i days after the epoch and 10*i; with count 3 that
            // is seeds 1000, 1001 and 1002 on days 0, 1 and 2.
            for (int i = 0; i < count; ++i)
                progress.garden.push_back({UUID::random(random), std::uint64_t(1000 + i),
                                           dateFromUnixSeconds(86400.0 * i), 10 * i});
            // Seed 1000 is the first planted tree, which makes it the current one.
            progress.seed = 1000;
            // A single gain, so the total the count line reports equals `cubes`.
            progress.gains.push_back({clock.now(), cubes, GainReason::created});
        });
    }

    GardenView& show() {
        // Opened before the view exists, so the tests can see a click or pick close it again.
        ui.openGarden();
        view = std::make_unique<GardenView>(store, ui, random, queue, thumbs.cache);
        // The height limits how many cards are on screen at once, which the thumbnail test's
        // bounds depend on.
        view->resize(378, 400);
        view->show();
        settle();
        return *view;
    }

    std::unique_ptr<GardenView> view;
};

TEST_F(GardenViewTest, CardsRunCurrentFirstThenNewestAndAClickMakesThatTreeCurrentAndCloses) {
    plantGarden(3, 60);
    GardenView& garden = show();
    std::vector<std::uint64_t> seeds;
    for (TreeCard* card : garden.cards())
        seeds.push_back(card->content().seed);
    // The current tree 1000 leads, then the rest newest first: 1002 (day 2) before 1001 (day 1).
    EXPECT_EQ(seeds, (std::vector<std::uint64_t>{1000, 1002, 1001}));
    EXPECT_EQ(garden.cards()[0]->subtitle().text(), "Growing \u00B7 1");
    EXPECT_TRUE(garden.cards()[0]->content().highlight);
    EXPECT_EQ(garden.countLine().text(), "3 trees \u00B7 60 cubes earned");

    // The third card is seed 1001, so that tree becomes current and the garden closes.
    test::click(garden.cards()[2]);
    EXPECT_EQ(store.bonsai.get().seed, 1001u);
    EXPECT_FALSE(ui.gardenOpen.get());
}

TEST_F(GardenViewTest, ContextMenuRemovesAnyTreeButTheCurrentOne) {
    plantGarden(2, 0);
    GardenView& garden = show();
    const GardenTree current = store.bonsai.get().garden[0];
    const GardenTree other = store.bonsai.get().garden[1];
    // The current tree gets no menu at all, rather than a menu without the remove action.
    EXPECT_EQ(garden.contextMenu(current.id), nullptr);
    const auto menu = garden.contextMenu(other.id);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Remove from garden");

    // Removing updates the store, and the view drops that tree's card from its own list as well.
    menu->actions()[0]->trigger();
    ASSERT_EQ(store.bonsai.get().garden.size(), 1u);
    EXPECT_EQ(garden.card(other.id), nullptr);
    EXPECT_EQ(garden.cards().size(), 1u);
}

TEST_F(GardenViewTest, APickPlantsAndClosesButARefusedOneKeepsTheGardenOpen) {
    plantGarden(1, 50); // one seedling available
    // A seed the store refuses, put on offer from outside.
    const std::uint64_t refused = std::uint64_t{1} << 60;
    ui.setNursery({refused, 11, 12});
    GardenView& garden = show();
    NurseryPicker& picker = garden.nursery().picker();
    EXPECT_EQ(garden.nursery().title().text(), "NURSERY \u00B7 PICK YOUR NEW SEEDLING");

    // A refused pick leaves the garden open, drops the seed from the offer (11 and 12 remain) and
    // plants nothing.
    test::click(picker.card(refused));
    EXPECT_TRUE(ui.gardenOpen.get());
    EXPECT_EQ(ui.nursery.get(), (std::vector<std::uint64_t>{11, 12}));
    EXPECT_EQ(store.bonsai.get().seedlingsPlanted, 0);

    test::click(picker.card(11));
    EXPECT_FALSE(ui.gardenOpen.get());
    EXPECT_EQ(store.bonsai.get().seed, 11u);
    EXPECT_EQ(store.bonsai.get().seedlingsPlanted, 1);
    // Now locked: picking does nothing.
    EXPECT_EQ(garden.nursery().title().text(), "NURSERY");
    // With the one seedling used, the card does nothing: the offer stays {12} and the card reads
    // "Locked".
    test::click(picker.card(12));
    EXPECT_EQ(ui.nursery.get(), (std::vector<std::uint64_t>{12}));
    EXPECT_EQ(picker.card(12)->subtitle().text(), "Locked");
}

// Nothing tells the section of the ledger: it follows what it reads itself.
TEST_F(GardenViewTest, AGardensNurseryOpensByItselfOnceTheLedgerHasASeedlingReady) {
    // 49 cubes is one short of the 50 that made a seedling available in the previous test.
    plantGarden(1, 49);
    ui.setNursery({11, 12, 13});
    std::vector<std::uint64_t> picked;
    // Built on its own with a callback that records picks, so the only thing that can unlock it is
    // the store changing.
    NurserySection nursery(store, ui, random, thumbs.cache, NurseryPicker::Access::whileASeedlingIsReady, 94,
                           [&](std::uint64_t seed) { picked.push_back(seed); });
    EXPECT_EQ(nursery.title().text(), "NURSERY");
    EXPECT_EQ(nursery.picker().card(11)->subtitle().text(), "Locked");

    // The added task earns the fiftieth cube, and the title and card change without any call to
    // the section.
    store.addTask("The fiftieth cube");
    EXPECT_EQ(nursery.title().text(), "NURSERY \u00B7 PICK YOUR NEW SEEDLING");
    EXPECT_EQ(nursery.picker().card(11)->subtitle().text(), "Plant");
    test::click(nursery.picker().card(11));
    EXPECT_EQ(picked, (std::vector<std::uint64_t>{11}));
}

TEST_F(GardenViewTest, OnlyCardsScrolledIntoViewAskForThumbnails) {
    plantGarden(24, 0);
    GardenView& garden = show();
    const int nursery = 3;
    // Three nursery cards also render, so they are subtracted. Of the 24 tree cards, only the 3 to
    // 11 that fit in 400 pixels should have asked.
    const int first = thumbs.renders - nursery;
    EXPECT_GE(first, 3);
    EXPECT_LT(first, 12);
    for (TreeCard* card : garden.cards())
        EXPECT_EQ(card->showsThumbnail(), card->hasAppeared());
    EXPECT_FALSE(garden.cards().back()->hasAppeared());

    QScrollBar* scroll = garden.findChild<QScrollArea*>()->verticalScrollBar();
    // Scrolling to the bottom and settling must make the last card appear and fetch its thumbnail.
    scroll->setValue(scroll->maximum());
    settle();
    EXPECT_TRUE(garden.cards().back()->hasAppeared());
    EXPECT_TRUE(garden.cards().back()->showsThumbnail());
}

class TreeCardTest : public GardenViewTest {
  protected:
    std::unique_ptr<TreeCard> card(TreeCard::Content content) {
        auto made = std::make_unique<TreeCard>(thumbs.cache, std::move(content), 94);
        made->resize(120, 130);
        made->show();
        return made;
    }
    // The card drawn once every animation has come to rest.
    QImage rested(TreeCard& card) {
        // Two seconds on the fake clock, then one tick, so every running animation reaches its end
        // before the card is drawn.
        now += 2;
        AnimationManager::shared().tick();
        return test::renderOnBlack(&card);
    }
    void SetUp() override {
        // Animation time then follows `now`; TearDown clears the source so later tests get the
        // default clock back.
        AnimationManager::shared().setTimeSource([this] { return now; });
    }
    void TearDown() override { AnimationManager::shared().setTimeSource({}); }

    double now = 0;
};

TEST_F(TreeCardTest, ShowsTheLeafUntilItsThumbnailArrivesAndAsksAgainWhenItsCountChanges) {
    auto tree = card({7, 40, "40 cubes", false, false});
    settle();
    // A shown card asks for nothing until appear() is called.
    EXPECT_EQ(thumbs.renders, 0); // not on screen yet
    tree->appear();
    EXPECT_FALSE(tree->showsThumbnail());
    settle();
    EXPECT_EQ(thumbs.renders, 1);
    EXPECT_TRUE(tree->showsThumbnail());

    // Going from 40 to 41 keeps the thumbnail already fetched, while 900 needs a new render.
    tree->setContent({7, 41, "41 cubes", false, false}); // close enough
    settle();
    EXPECT_EQ(thumbs.renders, 1);
    tree->setContent({7, 900, "900 cubes", false, false});
    settle();
    EXPECT_EQ(thumbs.renders, 2);
}

TEST_F(TreeCardTest, HoverGrowsAnOpenCardButLeavesALockedOneAsItWas) {
    // Hover must change the rested image only for the open card; a click runs the action in both
    // cases.
    for (const bool locked : {false, true}) {
        int clicks = 0;
        auto tree = card({7, 900, "Plant", false, locked});
        tree->setAction([&] { ++clicks; });
        tree->appear();
        settle();
        test::unhover(tree.get()); // the window may have opened under the pointer
        const QImage before = rested(*tree);
        test::hover(tree.get());
        EXPECT_EQ(rested(*tree) == before, locked) << locked;
        test::click(tree.get());
        EXPECT_EQ(clicks, 1);
    }
}

} // namespace
} // namespace vesk
