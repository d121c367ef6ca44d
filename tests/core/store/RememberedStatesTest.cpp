#include "core/store/RememberedStates.hpp"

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

} // namespace
} // namespace vesk
