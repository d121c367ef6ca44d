/*
 * Tests how the store takes in edits that another program writes to its data file, and how it
 * merges them with what the app changed in the meantime. The fixture opens a store through the
 * test bed and calls `plant(5)`. It records each `grew` signal as a (gain, reason) pair, adds a
 * parent task with one child, saves, and then clears the grants, so every test starts from a saved
 * two-task file with no grants recorded. Outside edits go through `edit` or `write`, which put the
 * bytes, fire the watcher and advance 0.3 seconds for the check. A further `queue.advance(0.4)`
 * lets the store's own save reach the disk.
 */
#include "core/model/TaskViews.hpp"
#include "core/runtime/Observations.hpp"
#include "support/StoreTestBed.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace vesk {
namespace {

using nlohmann::json;
using test::StoreTestBed;

class StoreMergeTest : public ::testing::Test, protected StoreTestBed {
  protected:
    // Grants are cleared only after `saveNow`, so whatever the setup itself earned never appears
    // in a test's expectations.
    StoreMergeTest() {
        open();
        store->plant(5);
        // Each grant is stored as the gain and its reason: a `grew` from 10 to 13 for creation is
        // recorded as (3, created).
        heard.listen(store->grew, [this](std::int64_t from, std::int64_t to, GainReason reason) {
            grants.emplace_back(to - from, reason);
        });
        parent = *store->addTask("parent");
        store->addTask("child", parent);
        store->saveNow();
        grants.clear();
    }
    Store& s() { return *store; }
    // Dereferences the contents unchecked, so it needs the file to exist, which the setup's
    // `saveNow` ensures.
    json document() { return json::parse(*files.contents(path)); }
    // Another program writes the file; the folder event comes, then the check.
    void edit(const json& doc) { write(doc.dump()); }
    // The 0.3 seconds lets the check after the folder event run, but not the save that follows a
    // merge. Tests that need the merged document on the disk advance 0.4 more.
    void write(const std::string& bytes) {
        files.put(path, bytes);
        watcher.fire();
        queue.advance(0.3);
    }
    // Returns the first task with this title, or nullptr. Titles in these tests are unique, so the
    // first match is the only one.
    const TaskItem* find(const std::string& title) {
        for (const TaskItem& item : s().tasks.get())
            if (item.title == title) return &item;
        return nullptr;
    }
    // Tasks typed in the app, each saved on its own.
    std::vector<std::string> typeSaved(int count) {
        std::vector<std::string> titles;
        for (int i = 1; i <= count; ++i) {
            titles.push_back("typed " + std::to_string(i));
            s().addTask(titles.back());
            queue.advance(0.4);
        }
        return titles;
    }
    UUID parent;
    std::vector<std::pair<std::int64_t, GainReason>> grants;
    Observations heard;
};

TEST_F(StoreMergeTest, HandAddedTasksGetAnIdTheFirstListAndTheTop) {
    s().deleteTask(*s().addTask("gone"));
    ASSERT_TRUE(s().undoLabel.get());
    s().saveNow();
    grants.clear();
    // Counted after `saveNow`, so the only further write is the one that writes the merged edit
    // back.
    const auto writesBefore = writes();
    json doc = document();
    doc["tasks"].push_back({{"title", "x"}});
    doc["tasks"].push_back({{"title", "y"}});
    // This parent id names no task in the document, so the task is expected to come in with no
    // parent at all.
    doc["tasks"].push_back({{"title", "orphan"}, {"parentID", "33333333-3333-4333-8333-333333333333"}});
    edit(doc);

    const TaskItem* x = find("x");
    const TaskItem* y = find("y");
    const TaskItem* orphan = find("orphan");
    ASSERT_TRUE(x && y && orphan);
    const TaskItem* top = find("parent");
    EXPECT_EQ(x->listID, s().lists.get()[0].id);
    // Hand-added tasks go above the current top: if the parent's order is 0, x gets -1 and y,
    // later in the file, gets -2.
    EXPECT_EQ(x->order, top->order - 1);
    EXPECT_EQ(y->order, x->order - 1); // later in the file, higher up
    EXPECT_FALSE(orphan->parentID);
    // Three tasks taken in give one grant of 3, not three grants of 1.
    EXPECT_EQ(grants, (std::vector<std::pair<std::int64_t, GainReason>>{{3, GainReason::created}}));
    EXPECT_FALSE(s().undoLabel.get());

    // Written back in the program's form, with the new ids.
    queue.advance(0.4);
    EXPECT_EQ(writes(), writesBefore + 1);
    const auto saved = onDisk()->tasks;
    ASSERT_EQ(saved.size(), s().tasks.get().size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(saved[i].id, s().tasks.get()[i].id);
        EXPECT_EQ(saved[i].listID, s().tasks.get()[i].listID);
        EXPECT_EQ(saved[i].order, s().tasks.get()[i].order);
    }
    // Its own write is recognised and changes nothing.
    watcher.fire();
    queue.advance(0.3);
    EXPECT_EQ(writes(), writesBefore + 1);
}

TEST_F(StoreMergeTest, ListAndParentRepairsNeverLoseATask) {
    json doc = document();
    const std::string list = doc["lists"][0]["id"];
    const std::string ghost = "44444444-4444-4444-8444-444444444444";
    const std::string self = "55555555-5555-4555-8555-555555555555";
    // p and c name a list that does not exist, c's parent is p, and self names itself as its
    // parent.
    doc["tasks"] = json::array({
        {{"id", "66666666-6666-4666-8666-666666666666"}, {"title", "p"}, {"listID", ghost}, {"order", 0}},
        {{"title", "c"},
         {"listID", ghost},
         {"parentID", "66666666-6666-4666-8666-666666666666"},
         {"order", 1}},
        {{"id", self}, {"title", "self"}, {"parentID", self}, {"listID", list}, {"order", 2}},
    });
    edit(doc);
    ASSERT_EQ(s().tasks.get().size(), 3u);
    for (const TaskItem& item : s().tasks.get())
        EXPECT_EQ(item.listID, s().lists.get()[0].id) << item.title;
    // c keeps its parent, because p is still in the document after the list repair. Only the
    // self-reference is dropped.
    EXPECT_TRUE(find("c")->parentID);
    EXPECT_FALSE(find("self")->parentID);
    EXPECT_EQ(visibleOpenTasks(s().tasks.get(), s().lists.get(), s().prefs.get()).size(), 2u);
}

TEST_F(StoreMergeTest, CompletionInTheFileCompletesOpenSubtasksAndEarnsOnce) {
    json doc = document();
    for (json& task : doc["tasks"])
        if (task["title"] == "parent") task["completedAt"] = "2026-03-09T11:00:00Z";
    // The two scripted draws give 2 and 4, which is where the single grant of 6 comes from.
    random.script = {0, 2}; // 2 and 4 cubes
    edit(doc);
    EXPECT_EQ(grants, (std::vector<std::pair<std::int64_t, GainReason>>{{6, GainReason::completed}}));
    // The open child is completed at the moment of the merge, not at the time written in the file
    // for the parent.
    EXPECT_EQ(find("child")->completedAt, clock.now());
    // This flag is what keeps the second completion below from earning again.
    EXPECT_EQ(find("parent")->rewarded, true);

    // Reopened and completed again in the file: nothing more.
    grants.clear();
    queue.advance(0.4);
    doc = document();
    for (json& task : doc["tasks"])
        task.erase("completedAt");
    edit(doc);
    doc = document();
    for (json& task : doc["tasks"])
        task["completedAt"] = "2026-03-09T12:00:00Z";
    edit(doc);
    EXPECT_TRUE(grants.empty());
}

// Prefs, an empty `lists` array and a missing `tasks` member are all expected to leave the store's
// state as it was.
TEST_F(StoreMergeTest, OnlyListsAndTasksAreTakenFromTheFile) {
    json doc = document();
    doc["prefs"]["focusMinutes"] = 99;
    doc["lists"] = json::array();
    doc.erase("tasks");
    edit(doc);
    EXPECT_EQ(s().tasks.get().size(), 2u);
    EXPECT_EQ(s().lists.get().size(), 1u);
    EXPECT_NE(s().prefs.get().focusMinutes, 99);
    queue.advance(0.4);
    EXPECT_NE(document()["prefs"]["focusMinutes"], 99);

    const UUID timed = find("child")->id;
    // A stopwatch is started on the child, so the next edit can show what happens when the timed
    // task disappears.
    s().start(TimerMode::stopwatch, timed);
    doc = document();
    doc["lists"] = json::array({{{"id", "77777777-7777-4777-8777-777777777777"}, {"name", "New"}}});
    doc["tasks"] = json::array();
    edit(doc);
    EXPECT_TRUE(s().tasks.get().empty());
    // With the old list gone, the selection moves to the only list the file now gives.
    EXPECT_EQ(s().prefs.get().selectedListID, *UUID::parse("77777777-7777-4777-8777-777777777777"));
    EXPECT_FALSE(s().timer.get().taskID);
    // The timer loses its task but keeps running.
    EXPECT_TRUE(s().timer.get().runningSince);
}

TEST_F(StoreMergeTest, NewListsWithoutTasksKeepEveryTaskInAList) {
    // Found by fuzzing: lists replaced, "tasks" missing, and the kept tasks pointed at a list
    // that no longer existed.
    json doc = document();
    doc["lists"] = json::array({{{"id", "88888888-8888-4888-8888-888888888888"}, {"name", "Inbox"}}});
    doc.erase("tasks");
    edit(doc);
    ASSERT_EQ(s().tasks.get().size(), 2u);
    for (const TaskItem& item : s().tasks.get())
        EXPECT_EQ(item.listID, *UUID::parse("88888888-8888-4888-8888-888888888888"));
}

// Half a document does not parse. The store keeps its tasks but records these bytes as the last
// seen on disk, so the complete write later counts as a new change.
TEST_F(StoreMergeTest, HalfWrittenFileWaitsForTheCompleteOne) {
    const std::string full = [&] {
        json doc = document();
        doc["tasks"].push_back({{"title", "late"}});
        return doc.dump();
    }();
    write(full.substr(0, full.size() / 2));
    EXPECT_EQ(s().tasks.get().size(), 2u);
    EXPECT_EQ(s().lastOnDisk(), full.substr(0, full.size() / 2));
    write(full);
    EXPECT_TRUE(find("late"));
}

// The task is added at 0 and the file is written at 0.2. Advancing 0.25 reaches 0.45: the save is
// due at 0.4, before the check at 0.5. The save itself must merge the file it is about to
// overwrite.
TEST_F(StoreMergeTest, OwnSaveMergesAnEditTheCheckHasNotSeenYet) {
    s().addTask("mine");
    queue.advance(0.2);
    json doc = document();
    doc["tasks"].push_back({{"title", "theirs"}});
    files.put(path, doc.dump());
    watcher.fire();
    queue.advance(0.25); // the save falls due before the check
    ASSERT_TRUE(find("theirs"));
    EXPECT_TRUE(find("mine")); // made after the file the edit was based on
    queue.advance(1);
    const auto saved = onDisk();
    ASSERT_TRUE(saved);
    // The saved document holds four tasks, the two from the setup, "theirs" and "mine", with
    // "theirs" third.
    ASSERT_EQ(saved->tasks.size(), 4u);
    EXPECT_EQ(saved->tasks[2].title, "theirs");
}

// The other program reads the file after the star is saved. Everything done after that point stays
// unsaved in the app when its edit arrives.
TEST_F(StoreMergeTest, EditBasedOnTheOlderFileKeepsWhatTheAppDidSince) {
    s().addTask("doomed");
    s().saveNow();
    const UUID child = find("child")->id;
    s().toggleStar(child);
    s().saveNow();
    json doc = document(); // what the other program read
    // In the app since then, not saved yet.
    s().addTask("mine");
    s().toggleDone(child);
    s().update(parent, [](TaskItem& item) { item.title = "renamed here"; });
    s().renameList(s().lists.get()[0].id, "Mine too");
    const UUID ownList = s().addList("Added here");
    // The other program deletes one task, adds one and writes notes on another.
    auto& tasks = doc["tasks"];
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(),
                               [](const json& task) { return task["title"] == "doomed"; }),
                tasks.end());
    for (json& task : tasks)
        if (task["title"] == "parent") task["notes"] = "their notes";
    tasks.push_back({{"title", "theirs"}});
    edit(doc);

    EXPECT_FALSE(find("doomed"));
    ASSERT_TRUE(find("theirs") && find("mine"));
    EXPECT_TRUE(find("child")->completedAt);
    // The app's rename and the file's notes land on the same task. Both are kept, because they
    // touch different fields.
    EXPECT_EQ(find("renamed here")->notes, "their notes");
    ASSERT_EQ(s().lists.get().size(), 2u);
    EXPECT_EQ(s().lists.get()[0].name, "Mine too");
    EXPECT_EQ(s().lists.get()[1].id, ownList);
}

TEST_F(StoreMergeTest, OlderCopyWrittenBackTakesAwayOnlyWhatItsWriterTookAway) {
    const json read = document(); // a script or an editor reads the file
    const auto typed = typeSaved(5);
    testing::internal::CaptureStderr();
    // The document is written back exactly as it was read, after five saves of typed tasks.
    edit(read); // ... and writes it back unchanged, seconds later
    for (const std::string& title : typed)
        EXPECT_TRUE(find(title)) << title;
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "vesk: an earlier state of " + path.string() +
            " was put back (a backup, a copy or git); Vesk keeps its newer one and writes it back. To go "
            "back to that state, quit Vesk first, then put it back\n");

    // Another one read the same state, added a task and removed the child: only that goes,
    // and the document as it stood is kept beside the file.
    json changed = read;
    // This second writer started from the same old state. Only its own changes, dropping the child
    // and adding "theirs", are applied.
    auto& tasks = changed["tasks"];
    tasks.erase(
        std::remove_if(tasks.begin(), tasks.end(), [](const json& task) { return task["title"] == "child"; }),
        tasks.end());
    tasks.push_back({{"title", "theirs"}});
    queue.advance(0.4); // the store's own document is on the disk again
    const std::string before = *files.contents(path);
    edit(changed);
    EXPECT_TRUE(find("theirs"));
    EXPECT_FALSE(find("child"));
    for (const std::string& title : typed)
        EXPECT_TRUE(find(title)) << title;
    // The copy holds the file as it stood just before this edit, which is the store's own saved
    // document, not the writer's.
    EXPECT_EQ(files.contents(path.string() + ".before-merge-1773057603"), before);
}

TEST_F(StoreMergeTest, AnEditorWritingTwiceIsMergedAgainstItsOwnFirstWrite) {
    json buffer = document();
    for (json& task : buffer["tasks"])
        if (task["title"] == "child") task["title"] = "theirs";
    // After this merge, the store remembers the editor's bytes. A later write from the same buffer
    // is then compared against them and not against the older file.
    edit(buffer);
    s().update(find("theirs")->id, [](TaskItem& task) { task.title = "mine"; });
    queue.advance(0.4);
    // The same buffer, with the revision it was opened on, and one more change.
    for (json& task : buffer["tasks"])
        if (task["title"] == "theirs") task["notes"] = "noted";
    edit(buffer);
    ASSERT_TRUE(find("mine"));
    // The app's rename of the task survives, and the editor's one new change, the notes, still
    // arrives.
    EXPECT_EQ(find("mine")->notes, "noted");
}

TEST_F(StoreMergeTest, AStateWrittenBackByteForByteChangesNothingAndIsSaid) {
    const std::string checkedOut = *files.contents(path);
    typeSaved(2);
    testing::internal::CaptureStderr();
    // These bytes equal a state the store itself once saved. The store reports it as put back and
    // keeps its newer tasks.
    write(checkedOut); // git checkout, or cp of a backup
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(find("typed 1") && find("typed 2"));
    EXPECT_NE(log.find("an earlier state of " + path.string() + " was put back"), std::string::npos) << log;
    queue.advance(0.4);
    // The next save writes the newer document, typed tasks included, over the restored bytes.
    EXPECT_NE(files.contents(path)->find("typed 2"), std::string::npos);
}

TEST_F(StoreMergeTest, AnEditOfAStateLongForgottenUndoesNothingWithoutACopy) {
    json read = document();
    const auto typed = typeSaved(600); // more saves than are remembered
    for (json& task : read["tasks"])
        if (task["title"] == "parent") task["notes"] = "theirs";
    testing::internal::CaptureStderr();
    // After 600 saves, the state this edit was read from is no longer remembered. The notes are
    // still taken, and a copy of the prior document is made.
    edit(read);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(find("parent")->notes, "theirs");
    EXPECT_NE(log.find("the document as it was is kept as"), std::string::npos) << log;
    // Not every typed task has to survive. The log must mention "removed" only if at least one is
    // missing.
    for (const std::string& title : typed)
        if (!find(title)) {
            EXPECT_NE(log.find("removed"), std::string::npos) << title;
            break;
        }
}

TEST_F(StoreMergeTest, BackupNamingNoStateIsTakenAndWhatItRemovesKeptAside) {
    json backup = document();
    // Through a tool that drops what it does not know: the state it started from is guessed.
    backup.erase("revision");
    const auto typed = typeSaved(12);
    testing::internal::CaptureStderr();
    edit(backup);
    const std::string log = testing::internal::GetCapturedStderr();
    // What it removed is in the copy the line names; nothing typed is lost.
    const auto at = log.find("the document as it was is kept as ");
    ASSERT_NE(at, std::string::npos) << log;
    // 34 is the length of "the document as it was is kept as ", so the path runs from just after
    // that text up to the line's end.
    const std::string copy = log.substr(at + 34, log.find('\n', at) - at - 34);
    const auto kept = decodeSnapshot(*files.contents(copy), clock.now());
    ASSERT_TRUE(kept);
    std::size_t removed = 0;
    for (const std::string& title : typed) {
        if (find(title)) continue;
        ++removed;
        // Each typed task the merge removed must be in the kept copy. The copy is decoded as a
        // snapshot at the current time.
        EXPECT_TRUE(std::any_of(kept->tasks.begin(), kept->tasks.end(), [&](const TaskItem& task) {
            return task.title == title;
        })) << title;
    }
    // The guessed state must make the backup remove something, or the check on the copy above
    // would prove nothing.
    EXPECT_GT(removed, 0u);
}

// Members this program does not know must pass through load, merge and save: at the top level,
// inside tasks, prefs and sessions, and under nested `bonsai` objects.
TEST_F(StoreMergeTest, MembersThisProgramDoesNotKnowSurviveLoadMergeAndSave) {
    // A peer's fields in the file the app starts on.
    json doc = document();
    doc["version"] = 2;
    doc["tasks"][0]["syncID"] = "abc";
    doc["prefs"]["theme"] = "dark";
    doc["bonsai"]["garden"][0]["photo"] = "tree.png";
    files.put(path, doc.dump());
    open();
    s().addTask("mine");
    queue.advance(0.4);
    doc = document();
    EXPECT_EQ(doc["version"], 2);
    EXPECT_EQ(doc["tasks"][0]["syncID"], "abc");
    EXPECT_EQ(doc["prefs"]["theme"], "dark");
    EXPECT_EQ(doc["bonsai"]["garden"][0]["photo"], "tree.png");

    // The peer adds and changes its fields while the app changes the same task: both stay.
    doc["version"] = 3;
    doc["sync"] = {{"at", "now"}};
    doc["tasks"][1]["tags"] = json::array({"a", "b"});
    s().update(find("parent")->id, [](TaskItem& task) { task.notes = "from the app"; });
    edit(doc);
    queue.advance(0.4);
    doc = document();
    EXPECT_EQ(doc["version"], 3);
    EXPECT_EQ(doc["sync"]["at"], "now");
    EXPECT_EQ(doc["tasks"][0]["syncID"], "abc");
    EXPECT_EQ(doc["tasks"][0]["notes"], "from the app");
    EXPECT_EQ(doc["tasks"][1]["tags"], json::array({"a", "b"}));
    EXPECT_EQ(doc["prefs"]["theme"], "dark");

    // Added by the peer while the app runs, at every level.
    s().start(TimerMode::stopwatch, std::nullopt);
    queue.advance(60);
    s().finish();
    queue.advance(0.4);
    doc = document();
    doc["prefs"]["accent"] = "teal";
    doc["timer"]["x"] = 1;
    doc["sessions"][0]["x"] = 2;
    doc["bonsai"]["x"] = 3;
    doc["bonsai"]["garden"][0]["x"] = 4;
    edit(doc);
    queue.advance(0.4);
    doc = document();
    EXPECT_EQ(doc["prefs"]["accent"], "teal");
    EXPECT_EQ(doc["timer"]["x"], 1);
    EXPECT_EQ(doc["sessions"][0]["x"], 2);
    EXPECT_EQ(doc["bonsai"]["x"], 3);
    EXPECT_EQ(doc["bonsai"]["garden"][0]["x"], 4);
    EXPECT_EQ(doc["bonsai"]["garden"][0]["photo"], "tree.png");

    // Removed by the peer, gone.
    doc.erase("sync");
    edit(doc);
    queue.advance(0.4);
    EXPECT_FALSE(document().contains("sync"));
    EXPECT_EQ(document()["version"], 3);
}

// The editor's copy is read before the child is completed and ten more saves follow. Its only
// change, the notes, must merge without undoing the completion or the typed tasks.
TEST_F(StoreMergeTest, EditorOpenAcrossManySavesChangesOnlyWhatItChanged) {
    json doc = document();
    const UUID child = find("child")->id;
    s().toggleDone(child);
    queue.advance(0.4);
    const auto typed = typeSaved(10);
    for (json& task : doc["tasks"])
        if (task["title"] == "child") task["notes"] = "from the editor";
    edit(doc);
    EXPECT_TRUE(find("child")->completedAt);
    EXPECT_EQ(find("child")->notes, "from the editor");
    for (const std::string& title : typed)
        EXPECT_TRUE(find(title)) << title;
}

// No read of this copy was seen, and it is equally close to the states before and after the
// completion. Choosing the older one as its base keeps the completion.
TEST_F(StoreMergeTest, WithoutAReadSeenAnEditFittingTwoStatesIsBasedOnTheOlder) {
    // A copy put back from elsewhere, as far from the state before the app's change as from
    // the one after it: the app's change is not read as the copy's.
    json doc = document();
    s().toggleDone(find("child")->id);
    queue.advance(0.4);
    for (json& task : doc["tasks"])
        if (task["title"] == "child") task["notes"] = "copied";
    edit(doc);
    EXPECT_TRUE(find("child")->completedAt);
    EXPECT_EQ(find("child")->notes, "copied");
}

// The edit's rename overwrites the app's own unsaved rename. The star survives, the log names the
// title lost, and a copy of the file from before the edit is kept.
TEST_F(StoreMergeTest, AppChangeTheEditPutsBackIsKeptAsideAndNamed) {
    json doc = document();
    s().update(parent, [](TaskItem& task) { task.title = "renamed here"; });
    s().toggleStar(parent);
    queue.advance(0.4);
    const std::string before = *files.contents(path);
    for (json& task : doc["tasks"])
        if (task["title"] == "parent") task["title"] = "renamed there";
    testing::internal::CaptureStderr();
    edit(doc);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(find("renamed there")->starred, true);
    EXPECT_NE(log.find("takes away what Vesk held: \"renamed here\" (title)"), std::string::npos) << log;
    const auto kept = files.filesIn(path.parent_path());
    EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [&](const auto& file) {
        return file != path && files.contents(file) == before;
    }));
}

// A deletion in the file removes the task even though it is the newest one. A task deleted in the
// app and put back in the file comes back.
TEST_F(StoreMergeTest, DeletionsByHandHoldEitherWay) {
    // The newest task, deleted in the file.
    s().addTask("newest");
    queue.advance(0.4);
    json doc = document();
    auto& tasks = doc["tasks"];
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(),
                               [](const json& task) { return task["title"] == "newest"; }),
                tasks.end());
    edit(doc);
    EXPECT_FALSE(find("newest"));

    // A task deleted in the app, put back by hand.
    queue.advance(0.4);
    const json saved = document();
    // The child's JSON from the last save, re-added after the app deletes it, so the task returns
    // with its own id.
    const json child = *std::find_if(saved["tasks"].begin(), saved["tasks"].end(),
                                     [](const json& task) { return task["title"] == "child"; });
    s().deleteTask(find("child")->id);
    queue.advance(0.4);
    json withChild = document();
    withChild["tasks"].push_back(child);
    edit(withChild);
    EXPECT_TRUE(find("child"));
}

// A pasted duplicate of the parent's id gets a new id during the merge, so deleting it leaves the
// parent in place. The same file loaded at `open` must also end with every id distinct.
TEST_F(StoreMergeTest, RepeatedIdsPartAtLoadAndMerge) {
    json doc = document();
    json copy = doc["tasks"][0];
    copy["title"] = "pasted";
    doc["tasks"].push_back(copy);
    edit(doc);
    ASSERT_TRUE(find("pasted"));
    EXPECT_NE(find("pasted")->id, parent);
    s().deleteTask(find("pasted")->id);
    EXPECT_TRUE(taskWithID(s().tasks.get(), parent));

    files.put(path, doc.dump());
    open();
    std::unordered_set<UUID> ids;
    for (const TaskItem& task : s().tasks.get())
        ids.insert(task.id);
    EXPECT_EQ(ids.size(), s().tasks.get().size());
}

TEST_F(StoreMergeTest, RemovalWaitsWhileNoCopyCanBeKept) {
    json doc = document();
    doc["tasks"] = json::array();
    // With every write failing, no copy of the current document can be kept. The removal of all
    // tasks is held back, and the store reports unwritten changes.
    files.failAllWrites = true;
    edit(doc);
    EXPECT_EQ(s().tasks.get().size(), 2u);
    EXPECT_TRUE(s().hasUnwrittenChanges());
    files.failAllWrites = false;
    // Once writes succeed, the next attempt within a second writes the copy and the file, and only
    // then removes the tasks.
    queue.advance(1);
    EXPECT_TRUE(s().tasks.get().empty());
    EXPECT_FALSE(s().hasUnwrittenChanges());
    EXPECT_EQ(files.filesIn(path.parent_path()).size(), 2u); // the file and the copy
}

} // namespace
} // namespace vesk
