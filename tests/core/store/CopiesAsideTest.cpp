#include "core/store/CopiesAside.hpp"

#include "support/StoreTestBed.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vesk {
namespace {

using nlohmann::json;
using test::StoreTestBed;

class CopiesAsideTest : public ::testing::Test, protected StoreTestBed {
  protected:
    std::vector<std::filesystem::path> copies() const {
        std::vector<std::filesystem::path> found;
        for (const auto& file : files.filesIn(path.parent_path())) {
            const std::string name = file.filename().string();
            if (name.starts_with("data.json.before-merge-") || name.starts_with("data.json.corrupt-"))
                found.push_back(file);
        }
        return found;
    }
    // A store holding `count` tasks with long titles, saved.
    Store& openWithTasks(int count) {
        open();
        for (int i = 0; i < count; ++i)
            store->addTask("task " + std::to_string(i) + " " + std::string(400, 'x'));
        store->saveNow();
        return *store;
    }
    // Another program rewrites the file without the store's first task, as a tool does.
    void rewriteWithoutFirstTask() {
        json doc = json::parse(*files.contents(path));
        doc["tasks"].erase(doc["tasks"].begin());
        files.put(path, doc.dump());
        watcher.fire();
        queue.advance(0.3);
        queue.advance(0.4);
    }
};

TEST_F(CopiesAsideTest, ToolRemovingTasksAllDayLeavesEachOnTheDiskWithinTheBounds) {
    Store& s = openWithTasks(40);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 30; ++i) {
        rewriteWithoutFirstTask();
        clock.advance(1);
        // Each removed task is in a copy before it goes, past the hourly bound.
        const auto newest = copies().back();
        EXPECT_NE(files.contents(newest)->find("\"task " + std::to_string(i) + " "), std::string::npos) << i;
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(copies().size(), CopiesAside::mostCopies) << log;
    EXPECT_EQ(s.tasks.get().size(), 10u);
    EXPECT_EQ(log.find("waits to be kept"), std::string::npos) << log;
}

TEST_F(CopiesAsideTest, OnASmallDiskTheSaveGoesFirstAndTheCopyWaits) {
    Store& s = openWithTasks(40);
    const std::size_t document = files.contents(path)->size();
    // Room for the file and a save's temporary file beside it, not for a copy as well, beside
    // the states kept.
    std::size_t kept = 0;
    for (const auto& state : files.filesIn(states))
        kept += files.contents(state)->size();
    files.capacity = kept + document * 5 / 2;
    testing::internal::CaptureStderr();
    rewriteWithoutFirstTask();
    for (int i = 0; i < 4; ++i) {
        s.addTask("typed " + std::to_string(i));
        queue.advance(0.4);
    }
    s.saveNow(SaveOccasion::quit);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(s.hasUnwrittenChanges()) << log;
    const std::string saved = *files.contents(path);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(saved.find("typed " + std::to_string(i)), std::string::npos) << log;
    // The save done, the copy that waited has its room at quit.
    ASSERT_EQ(copies().size(), 1u) << log;
    EXPECT_NE(files.contents(copies()[0])->find("task 0 "), std::string::npos);
    EXPECT_NE(log.find("the disk has no room for it as well as for the save, which goes first"),
              std::string::npos)
        << log;
}

TEST_F(CopiesAsideTest, OldestCopiesBeforeMergesGoPastTheBoundsAndNothingElse) {
    CopiesAside aside(files, clock);
    const std::string folder = path.parent_path().string();
    const std::vector<std::filesystem::path> notOurs = {
        folder + "/data.json.before-merge-1", // another account's, under a copy's name
        folder + "/data.json.before-merge-1.bak", folder + "/data.json.corrupt-12x",
        folder + "/data.json.before-merge-1-1",   folder + "/other.json.corrupt-1",
        folder + "/data.json.before-merge-1-21",
    };
    for (const auto& path : notOurs)
        files.put(path, "someone's");
    files.othersFiles.insert(notOurs[0]);

    // A broken file's copy, then more copies before merges than are kept: only those go, oldest first.
    const auto broken = *aside.keep(path, "corrupt", "what a broken file held", 0);
    std::vector<std::filesystem::path> made;
    for (int i = 0; i < 25; ++i) {
        made.push_back(*aside.keep(path, "before-merge", "state " + std::to_string(i), 0));
        clock.advance(1);
    }
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(files.contents(made[static_cast<std::size_t>(i)]).has_value(), i >= 5) << i;

    // Large ones: the oldest go until the rest is within the bytes.
    const std::string large(CopiesAside::mostCopyBytes / 3 + 1, 'x');
    for (int i = 0; i < 3; ++i) {
        made.push_back(*aside.keep(path, "before-merge", large + std::to_string(i), 0));
        clock.advance(1);
    }
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(files.contents(made[i]).has_value(), i >= 26) << i;
    EXPECT_EQ(files.contents(broken), "what a broken file held");
    for (const auto& path : notOurs)
        EXPECT_EQ(files.contents(path), "someone's") << path;
}

} // namespace
} // namespace vesk
