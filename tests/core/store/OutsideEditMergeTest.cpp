#include "core/store/OutsideEditMerge.hpp"

#include <gtest/gtest.h>

namespace vesk {
namespace {

const UUID list = *UUID::parse("11111111-1111-4111-8111-111111111111");

TaskItem task(int n, std::string title) {
    return TaskItem{.id = *UUID::parse("00000000-0000-4000-8000-00000000000" + std::to_string(n)),
                    .listID = list,
                    .title = std::move(title),
                    .order = static_cast<double>(n)};
}

ListsAndTasks document(std::vector<TaskItem> tasks) {
    return ListsAndTasks{std::vector<TaskList>{{list, "Inbox"}}, std::move(tasks)};
}

EditBase base(ListsAndTasks was, bool named, std::vector<ListsAndTasks> otherWriters = {}) {
    EditBase found;
    found.document = std::make_shared<const MergeDocument>(MergeDocument{std::move(was), std::nullopt});
    found.named = named;
    for (ListsAndTasks& writer : otherWriters)
        found.otherWriters.push_back(
            std::make_shared<const MergeDocument>(MergeDocument{std::move(writer), std::nullopt}));
    return found;
}

TEST(OutsideEditMergeTest, EachSideKeepsWhatItChangedFieldByField) {
    const ListsAndTasks was = document({task(1, "a"), task(2, "b"), task(3, "c")});
    std::vector<TaskItem> held = *was.tasks;
    held[0].notes = "the store's";
    held[1].starred = true;
    held.push_back(task(4, "made in the store"));
    ListsAndTasks edit = document({task(1, "a by them"), task(2, "b")});
    edit.tasks->push_back(task(5, "made by them"));

    const MergedEdit merged = mergeOutsideEdit(*was.lists, held, edit, base(was, true));
    ASSERT_TRUE(merged.tasks);
    ASSERT_EQ(merged.tasks->size(), 4u); // "c" removed by them
    EXPECT_EQ((*merged.tasks)[0].title, "a by them");
    EXPECT_EQ((*merged.tasks)[0].notes, "the store's");
    EXPECT_TRUE((*merged.tasks)[1].starred);
    EXPECT_EQ((*merged.tasks)[2].title, "made by them");
    EXPECT_EQ((*merged.tasks)[3].title, "made in the store");
    EXPECT_EQ(merged.loss.tasks, 1u);
    EXPECT_TRUE(merged.loss.ofVesk.empty());
}

TEST(OutsideEditMergeTest, WhatItTakesFromTheStoreAndFromEarlierWritersIsToldApart) {
    const ListsAndTasks was = document({task(1, "a"), task(2, "b")});
    // Another program wrote from the same state first; the store took its title in, then
    // changed the notes of the other task.
    const ListsAndTasks earlier = document({task(1, "a by the first"), task(2, "b")});
    std::vector<TaskItem> held = *earlier.tasks;
    held[1].notes = "the store's";
    ListsAndTasks edit = document({task(1, "a by the second"), task(2, "b")});
    (*edit.tasks)[1].notes = "the second's";

    const MergedEdit merged = mergeOutsideEdit(*was.lists, held, edit, base(was, true, {earlier}));
    EXPECT_EQ((*merged.tasks)[0].title, "a by the second");
    EXPECT_EQ(merged.loss.ofVesk, std::vector<std::string>({"\"b\" (notes)"}));
    EXPECT_EQ(merged.loss.ofOtherWriters, std::vector<std::string>({"\"a by the first\" (title)"}));
}

TEST(OutsideEditMergeTest, AgainstAGuessEverythingItChangesOfTheStoresIsNamed) {
    const ListsAndTasks was = document({task(1, "a"), task(2, "b"), task(3, "c")});
    std::vector<TaskItem> held = *was.tasks;
    held[1].notes = "the store's";
    ListsAndTasks edit = document({task(1, "a by them"), task(2, "b"), task(6, "new")});
    (*edit.tasks)[1].notes = "theirs";

    const MergedEdit merged = mergeOutsideEdit(*was.lists, held, edit, base(was, false));
    EXPECT_FALSE(merged.loss.any()); // the states it remembers tell (guessedLoss)
    const GuessedChanges& guessed = merged.guessed;
    EXPECT_EQ(guessed.names, std::vector<std::string>({"\"c\" (removed)", "\"a\" (title)", "\"b\" (notes)"}));
    EXPECT_TRUE(guessed.atStake); // a removal, and a field the store changed since
    ASSERT_EQ(guessed.taskFields.size(), 2u);
    ASSERT_EQ(guessed.added.size(), 1u);
    EXPECT_EQ(guessed.added[0].second, "\"new\"");
}

} // namespace
} // namespace vesk
