/*
 * Checks the video tools. `seed` fills a store with a fixed scene from the VESK_VIDEO_TREE and
 * VESK_VIDEO_ITER variables, and scene scripts act on the UI over the queue's time.
 * `startMomentText` writes the moment a scene began. The fixtures open a StoreTestBed store first,
 * and the scene tests then drive time only through `queue.advance`.
 */
#include "devtools/VideoScene.hpp"

#include "devtools/SceneScript.hpp"
#include "shell/state/TarnelUI.hpp"
#include "support/FakeEnvironment.hpp"
#include "support/StoreTestBed.hpp"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::environmentOf;

// Because the base class is built before the members, `open()` can run in a member initializer.
class VideoSceneTest : public ::testing::Test, protected test::StoreTestBed {
  protected:
    Store& store = open();
};

TEST_F(VideoSceneTest, DefaultsGiveTheFixedTasksGardenAndGainsSavedOnce) {
    // A tree value that does not parse falls back to the default tree, whose garden seeds are
    // checked below.
    const auto env = environmentOf({{"VESK_VIDEO_TREE", "nope"}});
    VideoTools::seed(store, VideoTools::videoTree(env), VideoTools::videoIteration(env), clock, random,
                     calendar);
    const auto& tasks = store.tasks.get();
    ASSERT_EQ(tasks.size(), 9u);
    EXPECT_EQ(tasks[4].title, "Gym \u2014 leg day");
    EXPECT_EQ(tasks[1].parentID, tasks[0].id);
    EXPECT_EQ(tasks[2].parentID, tasks[0].id);
    EXPECT_TRUE(tasks[0].starred);
    EXPECT_EQ(tasks[7].rewarded, true);

    const BonsaiProgress& bonsai = store.bonsai.get();
    ASSERT_EQ(bonsai.garden.size(), 3u);
    EXPECT_EQ(bonsai.garden[0].seed, 12345u);
    EXPECT_EQ(bonsai.garden[1].seed, 12352u);
    EXPECT_EQ(bonsai.garden[2].seed, 12364u);
    // With the default iteration of 1400, the first tree has 1399 cubes grown, one fewer than the
    // iteration.
    EXPECT_EQ(bonsai.garden[0].cubesGrown, 1399);
    EXPECT_EQ(bonsai.seed, 12345u);
    ASSERT_EQ(bonsai.gains.size(), 2u);
    EXPECT_EQ(bonsai.gains[0].amount, 1988);
    EXPECT_EQ(bonsai.gains[1].amount, 9);
    EXPECT_EQ(bonsai.seedlingsUnlocked() - bonsai.seedlingsPlanted, 6);

    const auto& sessions = store.sessions.get();
    ASSERT_GE(sessions.size(), 1u);
    EXPECT_EQ(sessions.back().taskID, tasks[0].id);
    EXPECT_TRUE(store.prefs.get().onboarded);
    EXPECT_FALSE(store.prefs.get().sound);
    // Seeding must save only once, however many fields it sets, so ten seconds of queue time give
    // a single write.
    queue.advance(10);
    EXPECT_EQ(writes(), 1u);
}

TEST_F(VideoSceneTest, SmallestAndLargestNumbersStayInRange) {
    // A leading plus is accepted. The lowest 64-bit value is held to the minimum of 1, and text
    // with trailing junk ("12x") is rejected in favour of the default 1400.
    EXPECT_EQ(VideoTools::videoIteration(environmentOf({{"VESK_VIDEO_ITER", "+1"}})), 1);
    EXPECT_EQ(VideoTools::videoIteration(environmentOf({{"VESK_VIDEO_ITER", "-9223372036854775808"}})), 1);
    EXPECT_EQ(VideoTools::videoIteration(environmentOf({{"VESK_VIDEO_ITER", "12x"}})), 1400);
    // The other seeds are the first plus 7 and 19, and they wrap modulo 2^64. From the largest
    // value, max + 7 = 6 and max + 19 = 18, just as 12345 gives 12352 and 12364. An iteration of 1
    // gives 0 cubes.
    const auto largest =
        environmentOf({{"VESK_VIDEO_TREE", "18446744073709551615"}, {"VESK_VIDEO_ITER", "1"}});
    VideoTools::seed(store, VideoTools::videoTree(largest), VideoTools::videoIteration(largest), clock,
                     random, calendar);
    const auto& garden = store.bonsai.get().garden;
    EXPECT_EQ(garden[0].cubesGrown, 0);
    EXPECT_EQ(garden[1].seed, 6u);
    EXPECT_EQ(garden[2].seed, 18u);
}

// Adds a UI over the same store and queue. Scripted typing, orbit durations and the quit request
// are recorded so the tests can read the scene's effects. The stage writes the start moment to
// /tmp/t0.
class SceneScriptTest : public VideoSceneTest {
  protected:
    TarnelUI ui{store, queue};
    std::vector<std::string> typed;
    // `typed` is declared first, so it exists before this connection can push into it.
    Signal<TarnelUI, std::string>::Connection typing =
        ui.scriptedTyping.connect([this](const std::string& text) { typed.push_back(text); });
    bool quit = false;
    std::vector<double> orbits;
    VideoTools::SceneStage stage{queue,
                                 clock,
                                 files,
                                 std::filesystem::path("/tmp/t0"),
                                 [this](float, float, double seconds) { orbits.push_back(seconds); },
                                 [this] { quit = true; }};
};

// The expected timeline is as follows. The start file appears between 1.59 s and 1.61 s and holds
// the call time plus 1.6 s. Hovering shows by 2.51 s, and expanding replaces it by 3.11 s. "Call
// mom" is typed by 4.61 s, and quitting happens between 9.68 s and 9.71 s.
TEST_F(SceneScriptTest, OpenHoversExpandsTypesAndQuitsAfterTheClip) {
    // Creates the folder that the start file /tmp/t0 is written into.
    files.createDirectories("/tmp");
    const Date called = clock.now();
    VideoTools::runScene("open", store, ui, stage);
    queue.advance(1.59);
    EXPECT_FALSE(files.contents("/tmp/t0"));
    queue.advance(0.02); // 1.61
    ASSERT_TRUE(files.contents("/tmp/t0"));
    EXPECT_EQ(std::stod(*files.contents("/tmp/t0")), unixSeconds(addingSeconds(called, 1.6)));
    queue.advance(0.9); // 2.51
    EXPECT_TRUE(ui.hovering.get());
    queue.advance(0.6); // 3.11
    EXPECT_FALSE(ui.hovering.get());
    EXPECT_TRUE(ui.expanded.get());
    queue.advance(1.5); // 4.61
    EXPECT_EQ(typed, std::vector<std::string>{"Call mom"});
    queue.advance(5.07);
    EXPECT_FALSE(quit);
    queue.advance(0.03); // 9.71
    EXPECT_TRUE(quit);
}

TEST_F(SceneScriptTest, GardenLeadsFiveSecondsAndAnUnknownNamePlaysNothing) {
    // Scene names are case-sensitive: "Open" finds no steps, while "open" plays.
    EXPECT_EQ(VideoTools::leadSeconds(VideoTools::sceneNamed("garden")), 5.6);
    EXPECT_TRUE(VideoTools::sceneNamed("Open").steps.empty());
    // An empty name plays no steps but still quits after the same clip length, between 9.08 s and
    // 9.11 s.
    VideoTools::runScene("", store, ui, stage);
    queue.advance(9.08);
    EXPECT_FALSE(quit);
    EXPECT_FALSE(ui.expanded.get());
    queue.advance(0.03);
    EXPECT_TRUE(quit);
}

TEST(StartMomentTest, TheShortestTextReadsBackAsTheSameNumber) {
    // The text must parse back to exactly the same double. For 0.1 it must also be the shortest
    // such text, not a padded expansion.
    for (const double t : {1773057600.0, 1773057600.123456789, 0.1})
        EXPECT_EQ(std::stod(VideoTools::startMomentText(t)), t);
    EXPECT_EQ(VideoTools::startMomentText(0.1), "0.1");
}

} // namespace
} // namespace vesk
