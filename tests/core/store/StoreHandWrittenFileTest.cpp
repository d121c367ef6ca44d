// A file written by hand (no ids, no creation dates, no revision), open in an editor while Vesk
// runs: whatever the editor writes back from its buffer names each task as Vesk named it.
#include "support/StoreTestBed.hpp"

#include <gtest/gtest.h>

namespace vesk {
namespace {

class StoreHandWrittenFileTest : public ::testing::Test, protected test::StoreTestBed {
  protected:
    // Tasks of these titles in the one list.
    static std::string handWritten(const std::vector<std::string>& titles) {
        const std::string list = "0F8E2C4A-1B3D-4E5F-A6B7-C8D9E0F1A2B3";
        std::string tasks;
        for (const std::string& title : titles)
            tasks += std::string(tasks.empty() ? "" : ",\n") + R"({"title": ")" + title +
                     R"(", "listID": ")" + list + "\"}";
        return R"({"lists": [{"id": ")" + list + R"(", "name": "Inbox"}], "sessions": [], "timer": {},
                   "prefs": {}, "tasks": [)" +
               tasks + "]}";
    }
    // The editor writes its buffer, a minute after the last reading; Vesk takes it in.
    void write(const std::string& bytes) {
        queue.advance(60);
        files.put(path, bytes);
        watcher.fire();
        queue.advance(1);
    }
    std::vector<TaskItem> titled(const std::string& title) const {
        std::vector<TaskItem> found;
        for (const TaskItem& task : store->tasks.get())
            if (task.title == title) found.push_back(task);
        return found;
    }
};

TEST_F(StoreHandWrittenFileTest, AnEditorsBufferWrittenBackNeverDoublesATaskNorMovesItsCreation) {
    files.put(path, handWritten({"Milk", "Bread", "Eggs"}));
    open();
    queue.advance(1); // the ids given are saved
    ASSERT_NE(files.contents(path), handWritten({"Milk", "Bread", "Eggs"}));
    const std::vector<TaskItem> given = store->tasks.get();
    ASSERT_EQ(given.size(), 3u);

    testing::internal::CaptureStderr();
    write(handWritten({"Milk", "Brown bread", "Eggs"}));
    std::vector<TaskItem> now = store->tasks.get();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[1].title, "Brown bread");
    for (std::size_t i = 0; i < now.size(); ++i) {
        EXPECT_EQ(now[i].id, given[i].id) << i;
        EXPECT_EQ(now[i].createdAt, given[i].createdAt) << i;
    }

    // A task added by hand, and the buffer written again with one more change.
    write(handWritten({"Milk", "Brown bread", "Eggs", "Butter"}));
    ASSERT_EQ(titled("Butter").size(), 1u);
    const TaskItem butter = titled("Butter")[0];
    write(handWritten({"Milk", "Brown bread", "Six eggs", "Butter"}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(titled("Butter").size(), 1u);
    EXPECT_EQ(titled("Butter")[0].id, butter.id);
    EXPECT_EQ(titled("Butter")[0].createdAt, butter.createdAt);
    EXPECT_EQ(store->tasks.get().size(), 4u);
    EXPECT_EQ(files.filesIn(path.parent_path()).size(), 1u); // no copy beside it
}

} // namespace
} // namespace vesk
