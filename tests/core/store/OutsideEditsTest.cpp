/*
 * Tests OutsideEdits, which takes in another program's write of the data file. It hands the bytes
 * to a merge callback along with a KeepBefore callback, and keeps the store's document beside the
 * file before any loss. It then reports to standard error and updates the remembered states and
 * the save schedule from the MergeOutcome. The fixture replaces the store's merge with a lambda
 * that asks KeepBefore to keep the document whenever `loss` is set, defers if that fails, and
 * otherwise returns `outcome`. Each test sets those two fields and checks the messages, the copies
 * and the states.
 */
#include "core/store/OutsideEdits.hpp"

#include "support/FakeFileSystem.hpp"
#include "support/FakeMainQueue.hpp"
#include "support/VirtualClock.hpp"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Wraps text as the shared, immutable bytes that the file and state APIs take.
FileWriter::Bytes bytes(std::string text) {
    return std::make_shared<const std::string>(std::move(text));
}

// The store's merge stood in for: it takes away `loss` (keeping the document first) and comes
// to `outcome`.
class OutsideEditsTest : public ::testing::Test {
  protected:
    // Copies are written into this file's folder, which `copiesHeld` scans.
    inline static const std::filesystem::path path = "/home/user/data.json";

    test::VirtualClock clock;
    test::FakeMainQueue queue{clock};
    test::FakeFileSystem files;
    CopiesAside copies{files, clock};
    RememberedStates states;
    int saves = 0;
    // Counts the saves the schedule runs, so a test can check that no merge asked for one.
    SaveSchedule schedule{queue, path, [this] { ++saves; }};
    std::optional<MergeLoss> loss;
    // By default the merge succeeds without asking for a save.
    MergeOutcome outcome{.status = MergeOutcome::Status::merged, .needsSave = false};
    OutsideEdits edits{path,
                       path,
                       copies,
                       states,
                       schedule,
                       [](const DocumentNames& names) {
                           // Renders the held document as its names, so a copy's contents show
                           // which state was kept. Revision "r2" with mergedFrom "theirs" gives
                           // "document r2 theirs"; an empty name prints as "-".
                           return "document " + (names.revision.empty() ? std::string("-") : names.revision) + " " +
                                  (names.mergedFrom.empty() ? std::string("-") : names.mergedFrom);
                       },
                       [this](const std::string&, const EditBases&, const KeepBefore& keepBefore) {
                           // When `loss` is set, the merge first asks to keep the document. A
                           // false answer means no copy could be written, and the merge returns
                           // deferred instead of `outcome`.
                           if (loss && !keepBefore(*loss))
                               return MergeOutcome{MergeOutcome::Status::deferred};
                           return outcome;
                       }};

    OutsideEditsTest() {
        files.createDirectories(path.parent_path());
        // r2 is remembered after r1, so r2 is the newest and the held state; both are merged from
        // "theirs".
        states.rememberHeld({"r1", "theirs"}, bytes("first"));
        states.rememberHeld({"r2", "theirs"}, bytes("second"));
    }
    std::vector<std::string> copiesHeld() const {
        std::vector<std::string> held;
        // Every file in the folder except the data file is a copy.
        for (const auto& file : files.filesIn(path.parent_path()))
            if (file != path) held.push_back(*files.contents(file));
        return held;
    }
};

TEST_F(OutsideEditsTest, WhatAMergeTakesAwayIsKeptBesideTheFileFirstAndSaid) {
    CaptureStderr();
    // Three merges with losses: removals only, then removals with values put back, then a guessed
    // base.
    loss = MergeLoss{.tasks = 2, .lists = 1, .putBack = {}};
    edits.merge("edit");
    loss = MergeLoss{.tasks = 1, .putBack = {"\"Milk\" (title)", "\"Eggs\" (notes)"}};
    edits.merge("edit");
    loss = MergeLoss{.putBack = {"\"Milk\" (title)"}, .guessed = true};
    edits.merge("edit");
    // The clock never moves, so all three merges name the same copy, and only one copy exists.
    const std::string copy = path.string() + ".before-merge-1773057600";
    // Counts are spelled out with plural agreement, as in "2 tasks", "1 list" and "0 lists".
    EXPECT_EQ(
        GetCapturedStderr(),
        "vesk: another program's edit of /home/user/data.json removed 2 tasks and 1 list that Vesk held; "
        "the document as it was is kept as " +
            copy +
            "\n"
            "vesk: another program's edit of /home/user/data.json removed 1 task and 0 lists that Vesk held "
            "and put back what Vesk changed in \"Milk\" (title), \"Eggs\" (notes); the document as it was "
            "is kept as " +
            copy +
            "\n"
            "vesk: another program's edit of /home/user/data.json, naming no state it started from, "
            "changed what Vesk held in \"Milk\" (title); the document as it was is kept as " +
            copy + "\n");
    // The document as the store held it, under its names.
    EXPECT_EQ(copiesHeld(), std::vector<std::string>({"document r2 theirs"}));
    // No outcome asked for a save, so none ran.
    EXPECT_EQ(saves, 0);
}

TEST_F(OutsideEditsTest, MergeThatCannotKeepTheDocumentFirstWaitsAsAFailedSave) {
    // Every write fails, so no copy of the document can be kept beside the file.
    files.failAllWrites = true;
    loss = MergeLoss{.tasks = 1, .putBack = {}};
    CaptureStderr();
    // The merge is not done: it reports deferred, the message says it will try again, the schedule
    // shows a failing save, and no copy is left.
    EXPECT_EQ(edits.merge("edit").status, MergeOutcome::Status::deferred);
    EXPECT_EQ(GetCapturedStderr(),
              "vesk: cannot save /home/user/data.json: another program's edit of it removes "
              "what Vesk holds, and no copy of the document as it is can be kept beside it "
              "(No space left on device); trying again\n");
    EXPECT_TRUE(schedule.failing());
    EXPECT_TRUE(copiesHeld().empty());
}

TEST_F(OutsideEditsTest, EditsFromEarlierStatesAreSaidAndWholeOnesRemembered) {
    const std::string earlier =
        "vesk: an earlier state of /home/user/data.json was put back (a backup, a copy or "
        "git); Vesk keeps its newer one and writes it back. To go back to that state, "
        "quit Vesk first, then put it back\n";
    const std::string fromEarlier = "vesk: another program wrote /home/user/data.json from an earlier state "
                                    "of it; what Vesk saved since is "
                                    "kept\n";
    CaptureStderr();
    // A base named r1, older than the newest r2, means the edit was written from an earlier state.
    outcome.base = states.named("r1").front();
    outcome.baseNamed = true;
    edits.merge("edit");
    outcome.earlierState = true;
    // With earlierState set and bytes equal to r1's, the message instead says an earlier state was
    // put back and that the app keeps its newer one.
    edits.merge("first");
    EXPECT_EQ(GetCapturedStderr(), fromEarlier + earlier);
    // In both cases the store's newer state must be written back, so a save is pending.
    EXPECT_TRUE(schedule.unsaved());

    // An edit of the newest state is said nowhere; a whole one is what the next may start from.
    CaptureStderr();
    // A whole edit of the newest state is said nowhere. Its bytes become the latest state
    // remembered under r2, and the held names stay the same.
    outcome = {.status = MergeOutcome::Status::merged,
               .base = states.newest(),
               .baseNamed = true,
               .revision = "r2",
               .whole = true};
    edits.merge("editor's first write");
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(*states.named("r2").back(), "editor's first write");
    EXPECT_EQ(states.held(), (DocumentNames{"r2", "theirs"}));
    // Another Vesk's state: the store's saves name it from now on.
    outcome = {.status = MergeOutcome::Status::merged, .revision = "other", .foreign = true, .whole = true};
    edits.merge("other Vesk's");
    EXPECT_EQ(states.held(), (DocumentNames{"other", "other"}));
    EXPECT_EQ(states.holding("other Vesk's"), states.newest());
}

} // namespace
} // namespace vesk
