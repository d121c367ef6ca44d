#include "core/store/RememberedStates.hpp"

#include "support/FakeFileSystem.hpp"

#include <gtest/gtest.h>

namespace vesk {
namespace {

FileWriter::Bytes bytes(std::string text) {
    return std::make_shared<const std::string>(std::move(text));
}

TEST(RememberedStatesTest, StatesAreFoundByRevisionOrByTheirExactBytes) {
    RememberedStates states;
    const auto first = bytes("{\"a\":1}");
    const auto second = bytes("{\"a\":2}");
    const auto editorsWrite = bytes("{\"a\":3}");
    states.rememberHeld({"r1", "other"}, first);
    states.rememberTakenIn("r2", second);
    states.rememberTakenIn("r1", editorsWrite);
    states.rememberTakenIn("r1", bytes(*editorsWrite)); // the same bytes again: nothing new
    states.rememberTakenIn("", bytes("{\"a\":4}"));

    const auto named = states.named("r1");
    ASSERT_EQ(named.size(), 2u);
    EXPECT_TRUE(named[0].bytes == first && named[0].held);
    EXPECT_TRUE(named[1].bytes == editorsWrite && !named[1].held);
    EXPECT_TRUE(states.named("").empty());
    EXPECT_TRUE(states.named("r3").empty());
    EXPECT_EQ(states.holding("{\"a\":2}"), second);
    EXPECT_EQ(states.holding("{\"a\":5}"), nullptr);
    EXPECT_EQ(states.holding("{\"a\":2"), nullptr);
    EXPECT_EQ(states.recent().size(), 4u);
    // Only what the store holds changes the names its saves carry.
    EXPECT_EQ(states.held(), (DocumentNames{"r1", "other"}));
    states.rememberHeld({"", "other"}, bytes("{}"));
    EXPECT_EQ(states.held(), (DocumentNames{"", "other"}));
    EXPECT_EQ(states.newestSize(), 2u);

    // The editor writes again from its buffer: its newer write replaces its earlier one, so that
    // writing all day never pushes out the state it names.
    const auto again = bytes("{\"a\":6}");
    states.rememberTakenIn("r1", again, editorsWrite);
    const auto after = states.named("r1");
    ASSERT_EQ(after.size(), 2u);
    EXPECT_TRUE(after[0].bytes == first && after[1].bytes == again);
}

TEST(RememberedStatesTest, OldestGoBeyondTheBudgetAndTheNewestStaysWhateverItsSize) {
    RememberedStates states;
    for (int at = 0; at < 600; ++at)
        states.rememberTakenIn(std::to_string(at), bytes("state " + std::to_string(at)));
    EXPECT_TRUE(states.named("87").empty());
    EXPECT_EQ(states.named("88").size(), 1u);
    const auto recent = states.recent();
    ASSERT_EQ(recent.size(), 8u);
    EXPECT_EQ(*recent.front(), "state 592");
    EXPECT_EQ(*recent.back(), "state 599");

    const auto large = bytes(std::string(std::size_t{33} << 20, 'x'));
    states.rememberTakenIn("large", large);
    EXPECT_EQ(states.recent(), std::vector<FileWriter::Bytes>({large}));
    states.rememberTakenIn("after", bytes("small"));
    EXPECT_TRUE(states.named("large").empty());
}

TEST(RememberedStatesTest, AFolderKeepsThemForALaterRunWhichReadsOnlyWhatItNeeds) {
    test::FakeFileSystem files;
    const std::filesystem::path folder = "/home/user/.local/state/Vesk/states/data";
    const auto write = [&](const RememberedStates::FolderWork& work) {
        for (const auto& [path, written] : work.written)
            files.put(path, *written);
        for (const auto& path : work.removed)
            files.remove(path);
        return work.written.size();
    };
    {
        RememberedStates states(files, folder);
        states.rememberHeld({"r1", ""}, bytes("one"));
        states.rememberTakenIn("r1", bytes("edit of one"));
        const auto saving = bytes("two");
        EXPECT_EQ(write(states.folderWork(saving, "r2")), 4u); // with the list of revisions
        states.rememberHeld({"r2", ""}, saving);
        EXPECT_EQ(write(states.folderWork(bytes("three"), "r3")), 2u);
    }
    RememberedStates later(files, folder);
    later.rememberHeld({"r2", ""}, bytes("two")); // the file as the save left it
    const auto named = later.named("r1");
    ASSERT_EQ(named.size(), 2u);
    EXPECT_TRUE(*named[0].bytes == "one" && named[0].held && *named[1].bytes == "edit of one");
    EXPECT_TRUE(later.everHeld("r3"));
    EXPECT_FALSE(later.everHeld("r9"));
    // The file at start is the earlier run's state, not written again: the save and the list.
    EXPECT_EQ(write(later.folderWork(bytes("four"), "r4")), 2u);
}

} // namespace
} // namespace vesk
