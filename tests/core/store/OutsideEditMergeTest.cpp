/*
 * Exercises mergeOutsideEdit, which merges three sets of tasks: the ones the store holds, a
 * document another program wrote, and a base state. Each test builds the base from `document` and
 * `task` and derives the store's tasks and the edit from it. `base` then wraps it either as a
 * named base, carrying earlier writers' documents, or as a guess, carrying encoded remembered
 * states. Each test checks the merged tasks and the entries of `loss.dropped`. Each entry names
 * the side that lost a value, the task's quoted title and the fields it lost.
 */
#include "core/store/OutsideEditMerge.hpp"

#include "support/VirtualClock.hpp"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using Dropped = MergeLoss::Dropped;
// Every task and the single list in these tests belong to this one list id.
const UUID list = *UUID::parse("11111111-1111-4111-8111-111111111111");
// One fixed instant is every task's creation time and the merge's current time, so no timestamp
// differs between the sides unless a test sets one.
const Date now = test::VirtualClock::defaultStart();

TaskItem task(int n, std::string title) {
    // The id ends in the decimal digits of `n`, so a one-digit `n` keeps the id at its full
    // length. `n` is also the order, so task(3, ...) sorts at 3.0.
    return TaskItem{.id = *UUID::parse("00000000-0000-4000-8000-00000000000" + std::to_string(n)),
                    .listID = list,
                    .title = std::move(title),
                    .createdAt = now,
                    .order = static_cast<double>(n)};
}

ListsAndTasks document(std::vector<TaskItem> tasks) {
    // Every document holds only the "Inbox" list, the same list `merge` passes as held, so only
    // tasks differ between the states.
    return ListsAndTasks{std::vector<TaskList>{{list, "Inbox"}}, std::move(tasks)};
}

// The base, named or a guess; for a guess, the other states remembered, the newest first.
EditBase base(ListsAndTasks was, bool named, std::vector<ListsAndTasks> others = {}) {
    EditBase found;
    found.named = named;
    std::vector<FileWriter::Bytes> history;
    for (const ListsAndTasks& other : others) {
        // A named base carries each other state as an earlier writer's document, without a
        // revision.
        if (named) {
            found.otherWriters.push_back(
                std::make_shared<const MergeDocument>(MergeDocument{other, std::nullopt}));
            continue;
        }
        // A guess sees only encoded snapshots, so each other state is encoded the way a saved file
        // holds it.
        const Snapshot state{.lists = *other.lists, .tasks = *other.tasks};
        history.push_back(std::make_shared<const std::string>(encodeSnapshot(state)));
    }
    // The lambda captures `history` by value, so the returned base still answers after this vector
    // is gone. Asking past the end, for example back 2 with two states, gives nullopt.
    found.history = [history](std::size_t back) {
        return back < history.size() ? std::optional(history[back]) : std::nullopt;
    };
    // `was` is the document both sides are compared against.
    found.document = std::make_shared<const MergeDocument>(MergeDocument{std::move(was), std::nullopt});
    return found;
}

MergedEdit merge(const std::vector<TaskItem>& store, const ListsAndTasks& edit, const EditBase& from) {
    // Every call merges against the same single held list; only the held tasks vary.
    static const std::vector<TaskList> lists{{list, "Inbox"}};
    return mergeOutsideEdit(HeldLists{lists, store}, edit, from, now);
}

// Against a named base, the store adds notes to "a", stars "b" and adds task 4. The edit renames
// "a", drops "c" and adds task 5.
TEST(OutsideEditMergeTest, EachSideKeepsWhatItChangedFieldByField) {
    const ListsAndTasks was = document({task(1, "a"), task(2, "b"), task(3, "c")});
    std::vector<TaskItem> held = *was.tasks;
    held[0].notes = "the store's";
    held[1].starred = true;
    held.push_back(task(4, "made in the store"));
    ListsAndTasks edit = document({task(1, "a by them"), task(2, "b")});
    edit.tasks->push_back(task(5, "made by them"));

    const MergedEdit merged = merge(held, edit, base(was, true));
    ASSERT_TRUE(merged.tasks);
    ASSERT_EQ(merged.tasks->size(), 4u); // "c" removed by them
    // "a" carries the edit's title and the store's notes together, because each side changed a
    // different field.
    EXPECT_EQ((*merged.tasks)[0].title, "a by them");
    EXPECT_EQ((*merged.tasks)[0].notes, "the store's");
    EXPECT_TRUE((*merged.tasks)[1].starred);
    // The edit's tasks come first, so its new task 5 precedes the store's task 4 even though 4 has
    // the lower order value.
    EXPECT_EQ((*merged.tasks)[2].title, "made by them");
    EXPECT_EQ((*merged.tasks)[3].title, "made in the store");
    // Only the removal of "c" is lost. It is charged to the store's side under the field
    // "removed".
    EXPECT_EQ(merged.loss.dropped, std::vector<Dropped>({{MergeSide::store, "\"c\"", {"removed"}}}));
}

TEST(OutsideEditMergeTest, WhatEachSideLosesIsToldApartAndAgreementIsNoLoss) {
    const ListsAndTasks was = document({task(1, "a"), task(2, "b"), task(3, "c")});
    // Another program wrote from the same state first; the store took its title in, then
    // changed the notes of another task and completed the third.
    const ListsAndTasks earlier = document({task(1, "a by the first"), task(2, "b"), task(3, "c")});
    std::vector<TaskItem> held = *earlier.tasks;
    held[1].notes = "the store's";
    held[2].completedAt = now;
    ListsAndTasks edit = document({task(1, "a by the second"), task(2, "b"), task(3, "c")});
    (*edit.tasks)[1].notes = "the second's";
    (*edit.tasks)[2].completedAt = now + std::chrono::seconds(30); // both completed it

    // Passing `earlier` as another writer lets the merge see that the store's title on "a" came
    // from that writer. The title's loss is charged to the earlier writer, while the store loses
    // its own notes on "b".
    const MergedEdit merged = merge(held, edit, base(was, true, {earlier}));
    EXPECT_EQ((*merged.tasks)[0].title, "a by the second");
    // "c" is missing from the losses because both sides completed it. Completion times 30 seconds
    // apart still count as agreement.
    EXPECT_EQ(merged.loss.dropped,
              std::vector<Dropped>({{MergeSide::earlierWriter, "\"a by the first\"", {"title"}},
                                    {MergeSide::store, "\"b\"", {"notes"}}}));
}

TEST(OutsideEditMergeTest, MembersMergeKeyByKeyAtAnyDepth) {
    TaskItem one = task(1, "a");
    // Unknown members are JSON texts; the base writes them with spaces.
    one.unknown = {{"sync", R"({"at": 1, "by": "x"})"}, {"tags", R"(["a"])"}};
    const ListsAndTasks was = document({one});
    std::vector<TaskItem> held = *was.tasks;
    held[0].unknown = {{"sync", R"({"at":2,"by":"x"})"}, {"tags", R"(["mine"])"}};
    ListsAndTasks edit = document({one});
    (*edit.tasks)[0].unknown = {{"sync", R"({"at":1,"by":"y","new":true})"}, {"tags", R"(["theirs"])"}};

    // Inside "sync", the store's "at" and the edit's "by" and "new" are all kept. The result is
    // compact, so the base's spacing is not counted as a change. Both sides replaced the "tags"
    // array: the edit's value wins and the store loses it.
    const MergedEdit merged = merge(held, edit, base(was, true));
    EXPECT_EQ((*merged.tasks)[0].unknown,
              (UnknownMembers{{"sync", R"({"at":2,"by":"y","new":true})"}, {"tags", R"(["theirs"])"}}));
    EXPECT_EQ(merged.loss.dropped, std::vector<Dropped>({{MergeSide::store, "\"a\"", {"tags"}}}));
}

TEST(OutsideEditMergeTest, AgainstAGuessWhatEitherSideMayHaveMadeIsItsLoss) {
    // Vesk completed "a" and added "c"; a program read that, reopened "a", removed "c" and
    // dropped the revision: its edit is the older state again, and the guess takes that one.
    const ListsAndTasks older = document({task(1, "a"), task(2, "b")});
    // The newer state added "c" and completed "a".
    ListsAndTasks newer = document({task(1, "a"), task(2, "b"), task(3, "c")});
    (*newer.tasks)[0].completedAt = now;
    const ListsAndTasks edit = older;

    // History is newest first, so the guess may start from `newer` or `older`; the edit matches
    // `older`. The store holds `newer`.
    MergedEdit merged = merge(*newer.tasks, edit, base(older, false, {newer, older}));
    // All three tasks stand, and "a" stays completed. The edit is charged with what it may have
    // undone.
    EXPECT_EQ(merged.tasks->size(), 3u);
    EXPECT_EQ(merged.loss.dropped, std::vector<Dropped>({{MergeSide::edit, "\"a\"", {"completedAt"}},
                                                         {MergeSide::edit, "\"c\"", {"removed"}}}));

    // A title every state held as the store does, changed by the edit, is the edit's alone.
    ListsAndTasks renamed = older;
    (*renamed.tasks)[1].title = "b by sed";
    // Every remembered state equals the store's tasks, so the rename can only have been made by
    // the edit.
    merged = merge(*older.tasks, renamed, base(older, false, {older, older}));
    EXPECT_EQ((*merged.tasks)[1].title, "b by sed");
    EXPECT_TRUE(merged.loss.dropped.empty());
}

} // namespace
} // namespace vesk
