/*
 * Checks how DeveloperLaunch turns command-line words and environment variables into launch
 * choices: whether the panel is pinned and ignores the pointer, whether the store's files are
 * read-only, and whether a `--seed` word plants and selects a bonsai tree. Each case builds a
 * fresh launch through the helper below and reads back only the choice it tests.
 */
#include "devtools/DeveloperLaunch.hpp"

#include "support/FakeFileSystem.hpp"
#include "support/FakeFileWriter.hpp"
#include "support/StoreTestBed.hpp"

#include <gtest/gtest.h>
#include <map>

namespace vesk {
namespace {

// Puts "vesk" in front as the program name, so `words` holds only the arguments. The lookup lambda
// copies `variables`, so it stays valid after this call returns, and it gives nullopt for any name
// not in the map.
DeveloperLaunch launch(std::vector<std::string> words, std::map<std::string, std::string> variables = {}) {
    words.insert(words.begin(), "vesk");
    return DeveloperLaunch(words, [variables](std::string_view name) -> std::optional<std::string> {
        const auto found = variables.find(std::string(name));
        return found == variables.end() ? std::nullopt : std::optional(found->second);
    });
}

TEST(DeveloperLaunchTest, SnapshotsPinThePanelAndScenesAlsoIgnoreThePointerAndTheUsersFile) {
    test::FakeFileSystem files;
    test::FakeFileWriter writer{files};
    auto user = launch({});
    EXPECT_FALSE(user.wantsOwnProgram());
    EXPECT_FALSE(user.panelOptions().pinned || user.panelOptions().pointerIgnored);
    EXPECT_FALSE(user.storeFiles(files, writer).readOnly);

    auto snapshot = launch({"--snapshot", "/tmp/a.png"});
    EXPECT_TRUE(snapshot.wantsOwnProgram());
    EXPECT_TRUE(snapshot.panelOptions().pinned);
    EXPECT_FALSE(snapshot.panelOptions().pointerIgnored);

    // Setting VESK_VIDEO to a scene name both pins the panel and ignores the pointer, and makes
    // the user's store read-only, so a recording leaves that file unchanged.
    auto scene = launch({}, {{"VESK_VIDEO", "open"}});
    EXPECT_TRUE(scene.panelOptions().pinned && scene.panelOptions().pointerIgnored);
    EXPECT_TRUE(scene.storeFiles(files, writer).readOnly);
    // Naming a data file through TARNEL_DATA lets the scene write again, because it then has a
    // file of its own.
    auto sceneOnItsOwnFile = launch({}, {{"VESK_VIDEO", "open"}, {"TARNEL_DATA", "/tmp/scene.json"}});
    EXPECT_FALSE(sceneOnItsOwnFile.storeFiles(files, writer).readOnly);
}

TEST(DeveloperLaunchTest, AForcedSeedPlantsOnlyAMissingTreeAndMakesItCurrent) {
    test::StoreTestBed bed;
    Store& store = bed.open();
    const auto forceSeed = [&](const char* seed) {
        launch({"--seed", seed}).prepare(store, bed.clock, bed.random, bed.calendar);
    };
    forceSeed("42");
    // Forcing the seed already in the garden must not plant a second tree, so the size stays 1 and
    // the tree keeps 0 cubes grown.
    forceSeed("42");
    ASSERT_EQ(store.bonsai.get().garden.size(), 1u);
    EXPECT_EQ(store.bonsai.get().garden[0].cubesGrown, 0);
    EXPECT_EQ(store.bonsai.get().seed, 42u);
    // 0 like any other seed: planted and current (a current seed of 0 shows no tree).
    forceSeed("0");
    ASSERT_EQ(store.bonsai.get().garden.size(), 2u);
    EXPECT_EQ(store.bonsai.get().garden[1].seed, 0u);
    EXPECT_EQ(store.bonsai.get().seed, 0u);
    // Up to here no write has happened. Advancing the queue runs exactly one write, and it carries
    // the last forced seed, 0.
    bed.queue.advance(1);
    ASSERT_EQ(bed.writes(), 1u);
    EXPECT_EQ(bed.onDisk()->bonsai->seed, 0u);
}

} // namespace
} // namespace vesk
