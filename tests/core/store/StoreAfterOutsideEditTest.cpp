// What follows an outside edit taken in: the file written back under a fresh revision, the states
// an edit may name kept across a restart, the only copy of an edit's bytes on the disk before a
// save, and a busy folder that never holds an edit back.
#include "support/StoreTestBed.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vesk {
namespace {

using nlohmann::json;

class StoreAfterOutsideEditTest : public ::testing::Test, protected test::StoreTestBed {
  protected:
    StoreAfterOutsideEditTest() {
        open().addTask("a");
        store->addTask("b");
        store->saveNow();
    }
    json document() const { return json::parse(*files.contents(path)); }
    // Another program writes the file; the event comes, the check, and the save that follows it.
    void write(const std::string& bytes) {
        files.put(path, bytes);
        watcher.fire({"data.json"});
        queue.advance(0.3 + 0.4);
    }
    // Sets the title of the task titled `from`.
    static json retitled(json doc, const std::string& from, const std::string& to) {
        for (json& task : doc["tasks"])
            if (task["title"] == from) task["title"] = to;
        return doc;
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> all;
        for (const TaskItem& task : store->tasks.get())
            all.push_back(task.title);
        std::sort(all.begin(), all.end());
        return all;
    }
    std::vector<std::filesystem::path> copies() const {
        auto all = files.filesIn(path.parent_path());
        std::erase(all, path);
        return all;
    }
};

TEST_F(StoreAfterOutsideEditTest, EachEditIsWrittenBackSoThatItsWritersNextEditNamesWhatItRead) {
    // A setting chosen in the app, then an edit from the file as it was before: the setting is
    // on the disk as soon as the edit is written back.
    const json before = document();
    store->writePrefs([](Prefs& prefs) { prefs.sortByDate = true; });
    queue.advance(0.4);
    write(retitled(before, "a", "a2").dump(2));
    json now = document();
    EXPECT_NE(now["revision"], before["revision"]);
    EXPECT_TRUE(now["prefs"]["sortByDate"].get<bool>());

    // The same program takes its rename back, from the file as it reads it now.
    write(retitled(retitled(now, "a2", "a"), "b", "b2").dump(2));
    EXPECT_EQ(titles(), (std::vector<std::string>{"a", "b2"}));
    EXPECT_TRUE(copies().empty());
    // And adds a task, then removes it.
    now = document();
    now["tasks"].push_back({{"title", "c"}});
    write(now.dump(2));
    now = document();
    json& tasks = now["tasks"];
    tasks.erase(
        std::remove_if(tasks.begin(), tasks.end(), [](const json& task) { return task["title"] == "c"; }),
        tasks.end());
    write(now.dump(2));
    EXPECT_EQ(titles(), (std::vector<std::string>{"a", "b2"}));
}

TEST_F(StoreAfterOutsideEditTest, AnEditNamingAStateFromBeforeARestartIsMergedExactly) {
    const json read = document();
    store->toggleStar(store->tasks.get()[0].id);
    queue.advance(0.4);
    open();
    write(retitled(read, "b", "b by script").dump(2));
    EXPECT_TRUE(store->tasks.get()[0].starred);
    EXPECT_EQ(titles(), (std::vector<std::string>{"a", "b by script"}));
    EXPECT_TRUE(copies().empty());
    EXPECT_FALSE(document().contains("mergedFrom"));

    // A state the store held, long forgotten, is still no other Vesk's.
    const std::string revision = document()["revision"];
    for (int save = 0; save < 600; ++save) {
        store->toggleStar(store->tasks.get()[0].id);
        store->saveNow();
    }
    open();
    json old = document();
    old["revision"] = revision;
    write(retitled(old, "a", "a by script").dump(2));
    EXPECT_FALSE(document().contains("mergedFrom"));
    EXPECT_EQ(titles(), (std::vector<std::string>{"a by script", "b by script"}));
}

TEST_F(StoreAfterOutsideEditTest, EveryCopyOfAnEditGivingAKeyTwiceIsOnTheDiskBeforeTheSave) {
    for (int edit = 1; edit <= 5; ++edit) {
        std::string bytes = retitled(document(), "a", "a" + std::to_string(edit)).dump(2);
        bytes.insert(1, "\"extra\": 1, \"extra\": " + std::to_string(edit) + ",");
        write(bytes);
        EXPECT_NE(*files.contents(path), bytes);
        const auto kept = copies();
        EXPECT_TRUE(
            std::any_of(kept.begin(), kept.end(),
                        [&](const std::filesystem::path& copy) { return files.contents(copy) == bytes; }))
            << "edit " << edit;
        clock.advance(60);
    }
}

TEST_F(StoreAfterOutsideEditTest, OtherFilesInTheFolderNeverHoldAnEditBack) {
    write(retitled(document(), "a", "a2").dump(2)); // settles the file written back
    files.put(path, retitled(document(), "b", "b2").dump(2));
    watcher.fire({"data.json"});
    for (int tick = 0; tick < 3; ++tick) {
        queue.advance(0.1);
        watcher.fire({".sync-index", "log.txt"});
    }
    EXPECT_EQ(titles(), (std::vector<std::string>{"a2", "b2"}));

    // Nor does the file itself, written on and on: it is taken in within a second.
    for (int write = 0; write < 10; ++write) {
        files.put(path, retitled(document(), "a2", "a" + std::to_string(write)).dump(2));
        watcher.fire({".data.json.tmp", "data.json"});
        queue.advance(0.1);
    }
    EXPECT_NE(titles()[0], "a2");
}

} // namespace
} // namespace vesk
