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

const UUID list = *UUID::parse("11111111-1111-4111-8111-111111111111");
// Revisions as Vesk writes them.
const std::string r0(32, 'a'), r1(32, 'b'), r2(32, 'c'), other(32, 'd');

TaskItem task(int n, std::string title) {
    return TaskItem{.id = *UUID::parse("00000000-0000-4000-8000-00000000000" + std::to_string(n)),
                    .listID = list,
                    .title = std::move(title),
                    .createdAt = test::VirtualClock::defaultStart(),
                    .order = static_cast<double>(n)};
}

// The store's lists and tasks, a state it wrote (r1, tasks "a" and "b"), and the store's
// taking in stood in for: it comes to `outcome`.
class OutsideEditIntakeTest : public ::testing::Test {
  protected:
    inline static const std::filesystem::path path = "/home/user/data.json";

    test::VirtualClock clock;
    test::FakeMainQueue queue{clock};
    test::FakeFileSystem files;
    CopiesAside copies{files, clock};
    RememberedStates states;
    int saves = 0;
    int taken = 0;
    SaveSchedule schedule{queue, path, [this] { ++saves; }};
    std::vector<TaskList> lists{{list, "Inbox"}};
    std::vector<TaskItem> tasks{task(1, "a"), task(2, "b")};
    MergeOutcome outcome{.status = MergeOutcome::Status::merged, .needsSave = false};
    OutsideEditIntake intake{
        path,
        path,
        copies,
        states,
        schedule,
        clock,
        [](const DocumentNames& names, RevisionPlace*) { return "document " + names.revision; },
        [this] {
            return HeldLists{lists, tasks};
        },
        [this](OutsideEdit, const EditBases&) {
            ++taken;
            return outcome;
        }};

    OutsideEditIntakeTest() {
        files.createDirectories(path.parent_path());
        states.rememberHeld({r0, ""}, bytes("first"));
        states.rememberHeld({r1, ""}, bytes(written(tasks, r1)));
    }
    std::string written(std::vector<TaskItem> items, std::string revision = "") const {
        return encodeSnapshot(
            Snapshot{.lists = lists, .tasks = std::move(items), .revision = std::move(revision)});
    }
    std::vector<std::string> copiesHeld() const {
        std::vector<std::string> held;
        for (const auto& file : files.filesIn(path.parent_path()))
            if (file != path) held.push_back(*files.contents(file));
        return held;
    }
};

TEST_F(OutsideEditIntakeTest, WhatTheResultLacksIsKeptBesideTheFileFirstAndSaid) {
    // The store renamed "a" since r1; the edit renamed it too and removed "b".
    tasks[0].title = "a in Vesk";
    CaptureStderr();
    intake.take(bytes(written({task(1, "a by them")}, r1)));
    // Without a revision, guessed to be r1: its "b" renamed stays the store's, and Vesk's "c"
    // stays though the edit lacks it, where the store's own state held it.
    tasks = {task(1, "a"), task(2, "b in Vesk"), task(3, "c")};
    states.rememberHeld({r2, ""}, bytes(written(tasks, r2)));
    const std::string edit = written({task(1, "a"), task(2, "b")});
    intake.take(bytes(edit));
    // Keys given twice: the edit byte for byte; nothing of anyone's goes.
    tasks = {task(1, "a"), task(2, "b")};
    std::string twice = written(tasks, r1);
    twice.insert(twice.find("\"title\""), "\"title\": \"x\", ");
    intake.take(bytes(twice));
    EXPECT_EQ(
        GetCapturedStderr(),
        "vesk: another program's edit of /home/user/data.json takes away what Vesk held: \"a in Vesk\" "
        "(title), "
        "\"b\" (removed); the document as it was is kept as /home/user/data.json.before-merge-1773057600\n"
        "vesk: another program's edit of /home/user/data.json, naming no state it started from, is not taken "
        "where Vesk keeps its own: \"b\" (title), \"c\" (removed); the edit as it was is kept as "
        "/home/user/data.json.edit-1773057600\n"
        "vesk: another program's edit of /home/user/data.json gives \"title\" twice; the last of each is "
        "read, "
        "and the edit as it was is kept as /home/user/data.json.corrupt-1773057600\n");
    EXPECT_EQ(copiesHeld(), std::vector<std::string>({"document " + r1, twice, edit}));
    EXPECT_EQ(taken, 3);
}

TEST_F(OutsideEditIntakeTest, MergeThatCannotKeepWhatItTakesFirstWaitsAsAFailedSave) {
    files.failAllWrites = true;
    CaptureStderr();
    EXPECT_EQ(intake.take(bytes(written({task(1, "a")}, r1))).status, MergeOutcome::Status::deferred);
    EXPECT_EQ(
        GetCapturedStderr(),
        "vesk: cannot save /home/user/data.json: another program's edit of it takes away what Vesk holds, "
        "and no copy of what it takes can be kept beside it (No space left on device); trying again\n");
    EXPECT_TRUE(schedule.failing());
    EXPECT_TRUE(copiesHeld().empty());
    EXPECT_EQ(taken, 0);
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
    intake.take(bytes(written(tasks, r0)));
    outcome.earlierState = false;
    intake.take(states.newest());
    EXPECT_EQ(GetCapturedStderr(), earlier + earlier);
    EXPECT_TRUE(schedule.unsaved());

    // An edit that takes nothing of anyone's is said nowhere; a whole one is what the next may
    // start from, and written again byte for byte it is no state put back.
    CaptureStderr();
    outcome = {.status = MergeOutcome::Status::merged, .revision = r1, .whole = true};
    const std::string editorWrite = written({task(1, "a"), task(2, "b by the editor")}, r1);
    intake.take(bytes(editorWrite));
    EXPECT_EQ(*states.named(r1).back().bytes, editorWrite);
    EXPECT_FALSE(states.named(r1).back().held);
    states.rememberHeld({r2, ""}, bytes("newer"));
    intake.take(bytes(editorWrite));
    EXPECT_EQ(GetCapturedStderr(), "");
    // Another Vesk's state: the store's saves name it from now on.
    outcome = {.status = MergeOutcome::Status::merged, .revision = other, .foreign = true, .whole = true};
    intake.take(bytes(written(tasks, other)));
    EXPECT_EQ(states.held(), (DocumentNames{other, other}));
    EXPECT_EQ(states.holding(written(tasks, other)), states.newest());
}

} // namespace
} // namespace vesk
