#include "core/store/OutsideEditIntake.hpp"

#include "support/FakeFileSystem.hpp"
#include "support/FakeMainQueue.hpp"
#include "support/VirtualClock.hpp"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

FileWriter::Bytes bytes(std::string text) {
    return std::make_shared<const std::string>(std::move(text));
}

// The store's merge stood in for: it takes away `loss` (keeping the document first) and comes
// to `outcome`.
class OutsideEditIntakeTest : public ::testing::Test {
  protected:
    inline static const std::filesystem::path path = "/home/user/data.json";

    test::VirtualClock clock;
    test::FakeMainQueue queue{clock};
    test::FakeFileSystem files;
    CopiesAside copies{files, clock};
    RememberedStates states;
    int saves = 0;
    SaveSchedule schedule{queue, path, [this] { ++saves; }};
    std::optional<MergeLoss> loss;
    MergeOutcome outcome{.status = MergeOutcome::Status::merged, .needsSave = false};
    OutsideEditIntake intake{path,
                             path,
                             copies,
                             states,
                             schedule,
                             [](const DocumentNames& names, RevisionPlace*) {
                                 return "document " +
                                        (names.revision.empty() ? std::string("-") : names.revision) + " " +
                                        (names.mergedFrom.empty() ? std::string("-") : names.mergedFrom);
                             },
                             [this](const std::string&, const EditBases&, const KeepBefore& keepBefore) {
                                 if (loss && !keepBefore(*loss))
                                     return MergeOutcome{MergeOutcome::Status::deferred};
                                 return outcome;
                             }};

    OutsideEditIntakeTest() {
        files.createDirectories(path.parent_path());
        states.rememberHeld({"r1", "theirs"}, bytes("first"));
        states.rememberHeld({"r2", "theirs"}, bytes("second"));
    }
    std::vector<std::string> copiesHeld() const {
        std::vector<std::string> held;
        for (const auto& file : files.filesIn(path.parent_path()))
            if (file != path) held.push_back(*files.contents(file));
        return held;
    }
};

TEST_F(OutsideEditIntakeTest, WhatAMergeTakesAwayIsKeptBesideTheFileFirstAndSaid) {
    CaptureStderr();
    loss = MergeLoss{.tasks = 2, .lists = 1};
    intake.take(bytes("edit"));
    loss = MergeLoss{.tasks = 1, .ofVesk = {"\"Milk\" (title)"}, .ofOtherWriters = {"\"Eggs\" (notes)"}};
    intake.take(bytes("edit"));
    loss = MergeLoss{.guessed = {"\"Milk\" (title)", "\"Bread\" (brought back)"}};
    intake.take(bytes("edit"));
    // The edit itself, for the values a key given twice dropped; nothing of the store's goes.
    loss = MergeLoss{.keysGivenTwice = {"tasks", "title"}};
    intake.take(bytes("edit with keys twice"));
    const std::string copy = path.string() + ".before-merge-1773057600";
    EXPECT_EQ(
        GetCapturedStderr(),
        "vesk: another program's edit of /home/user/data.json removed 2 tasks and 1 list that Vesk held; "
        "the document as it was is kept as " +
            copy +
            "\n"
            "vesk: another program's edit of /home/user/data.json removed 1 task and 0 lists that Vesk held "
            "and put back what Vesk changed in \"Milk\" (title) and what another program's earlier edit "
            "changed in \"Eggs\" (notes); the document as it was is kept as " +
            copy +
            "\n"
            "vesk: another program's edit of /home/user/data.json, naming no state it started from, "
            "changed what Vesk held: \"Milk\" (title), \"Bread\" (brought back); the document as it was "
            "is kept as " +
            copy +
            "\n"
            "vesk: another program's edit of /home/user/data.json gives \"tasks\", \"title\" twice; the last "
            "of each is read, and the edit as it was is kept as /home/user/data.json.corrupt-1773057600\n");
    // The document as the store held it, under its names, and the edit byte for byte.
    EXPECT_EQ(copiesHeld(), std::vector<std::string>({"document r2 theirs", "edit with keys twice"}));
    EXPECT_EQ(saves, 0);
}

TEST_F(OutsideEditIntakeTest, MergeThatCannotKeepWhatItTakesFirstWaitsAsAFailedSave) {
    files.failAllWrites = true;
    loss = MergeLoss{.tasks = 1};
    CaptureStderr();
    EXPECT_EQ(intake.take(bytes("edit")).status, MergeOutcome::Status::deferred);
    EXPECT_EQ(
        GetCapturedStderr(),
        "vesk: cannot save /home/user/data.json: another program's edit of it takes away what Vesk holds, "
        "and no copy of what it takes can be kept beside it (No space left on device); trying again\n");
    EXPECT_TRUE(schedule.failing());
    EXPECT_TRUE(copiesHeld().empty());
}

TEST_F(OutsideEditIntakeTest, EarlierStatesPutBackAreSaidAndWholeEditsRemembered) {
    const std::string earlier =
        "vesk: an earlier state of /home/user/data.json was put back (a backup, a copy or "
        "git); Vesk keeps its newer one and writes it back. To go back to that state, "
        "quit Vesk first, then put it back\n";
    CaptureStderr();
    // Byte for byte, or as its lists and tasks; the newest state written back is no news.
    intake.take(bytes("first"));
    outcome.earlierState = true;
    intake.take(bytes("edit"));
    outcome.earlierState = false;
    intake.take(bytes("second"));
    EXPECT_EQ(GetCapturedStderr(), earlier + earlier);
    EXPECT_TRUE(schedule.unsaved());

    // An edit that takes nothing of the store's is said nowhere; a whole one is what the next may
    // start from.
    CaptureStderr();
    outcome = {.status = MergeOutcome::Status::merged, .revision = "r2", .whole = true};
    intake.take(bytes("editor's first write"));
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(*states.named("r2").back().bytes, "editor's first write");
    EXPECT_FALSE(states.named("r2").back().held);
    EXPECT_EQ(states.held(), (DocumentNames{"r2", "theirs"}));
    // Another Vesk's state: the store's saves name it from now on.
    outcome = {.status = MergeOutcome::Status::merged, .revision = "other", .foreign = true, .whole = true};
    intake.take(bytes("other Vesk's"));
    EXPECT_EQ(states.held(), (DocumentNames{"other", "other"}));
    EXPECT_EQ(states.holding("other Vesk's"), states.newest());
}

} // namespace
} // namespace vesk
