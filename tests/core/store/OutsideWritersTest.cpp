// Other programs writing the data file as people's tools do, in the orders that once lost a
// change: every writer's change and every change of the app's stands, or lies in a copy beside
// the file and is said; where nothing of the app's is at stake, nothing is copied or said.
#include "support/StoreTestBed.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vesk {
namespace {

using nlohmann::json;

class Writers : public test::StoreTestBed {
  public:
    Store& s() { return *store; }
    std::string file() const { return *files.contents(path); }
    // A program writes the file; the check follows, then the save the merge asks for.
    void write(const std::string& bytes) {
        files.put(path, bytes);
        watcher.fire();
        queue.advance(0.3);
        queue.advance(0.4);
    }
    void write(const json& document) { write(document.dump(2)); }
    // What a program read, changed: the title of a task, or any other field.
    static json changed(std::string read, const std::string& title, const std::string& key,
                        const json& value) {
        json document = json::parse(read);
        for (json& task : document["tasks"])
            if (task["title"] == title) task[key] = value;
        return document;
    }
    const TaskItem* task(const std::string& title) {
        for (const TaskItem& item : s().tasks.get())
            if (item.title == title) return &item;
        return nullptr;
    }
    // A change in the app, saved.
    void inApp(const std::string& title, const std::function<void(TaskItem&)>& change) {
        s().update(task(title)->id, change);
        queue.advance(0.4);
    }
    std::vector<std::string> copies(const std::string& kind) const {
        std::vector<std::string> found;
        for (const auto& file : files.filesIn(path.parent_path()))
            if (file.filename().string().starts_with("data.json." + kind + "-"))
                found.push_back(*files.contents(file));
        return found;
    }
    // A file as an older Vesk or a hand wrote it: no revision.
    void start(const std::vector<std::string>& titles) {
        Snapshot document;
        document.lists.push_back({*UUID::parse("0F8E2C4A-1B3D-4E5F-A6B7-C8D9E0F1A2B3"), "Mine"});
        double order = 0;
        for (const std::string& title : titles)
            document.tasks.push_back(TaskItem{.id = UUID::random(random),
                                              .listID = document.lists[0].id,
                                              .title = title,
                                              .createdAt = clock.now(),
                                              .order = order++});
        putDocument(document);
        open();
    }
};

// Two programs read one saved state, the app changes a task meanwhile; each writes its own title,
// and where `commonTags`, the same tag on every task, as one tool run twice does.
void twoWritersFromOneRead(Writers& w, bool commonTags) {
    w.start({"a", "b", "c"});
    w.inApp("c", [](TaskItem& task) { task.starred = true; });
    const std::string read = w.file();
    w.inApp("c", [](TaskItem& task) { task.notes = "app"; });
    for (const auto& [title, by] : {std::pair{"a", "first"}, std::pair{"b", "second"}}) {
        json document = Writers::changed(read, title, "title", std::string(title) + " by " + by);
        if (commonTags)
            for (json& task : document["tasks"])
                task["tags"] = json::array({"sync"});
        w.write(document);
    }
}

struct Case {
    const char* name;
    std::function<void(Writers&)> run;
    // Titles the store holds afterwards.
    std::vector<std::string> held;
    // How many copies of each kind lie beside the file, and what standard error says: nothing at
    // all, or a line with each of these.
    std::size_t beforeMerge = 0;
    std::size_t corrupt = 0;
    std::vector<std::string> said{};
};

const Case cases[] = {
    {"two writers from one state, with a change in common",
     [](Writers& w) { twoWritersFromOneRead(w, true); },
     {"a by first", "b by second", "c"}},
    {"two writers from one state, without a change in common",
     [](Writers& w) { twoWritersFromOneRead(w, false); },
     {"a by first", "b by second", "c"}},
    {"revision-less writes, each starring a task, then a clash",
     [](Writers& w) {
         w.start({"a", "b", "c", "d"});
         for (const char* title : {"a", "b", "c"}) {
             json document = Writers::changed(w.file(), title, "starred", true);
             document.erase("revision");
             w.write(document);
         }
         json document = Writers::changed(w.file(), "d", "title", "d by them");
         document.erase("revision");
         w.inApp("d", [](TaskItem& task) { task.title = "d by app"; });
         w.write(document);
     },
     {"a", "b", "c", "d by them"},
     1,
     0,
     {"naming no state it started from", "\"d by app\" (title)"}},
    {"six clashes over one title within an hour",
     [](Writers& w) {
         w.start({"a"});
         for (int round = 0; round < 6; ++round) {
             const std::string read = w.file();
             const std::string before = w.s().tasks.get()[0].title;
             w.inApp(before, [&](TaskItem& task) { task.title = "app " + std::to_string(round); });
             w.write(Writers::changed(read, before, "title", "them " + std::to_string(round)));
             w.clock.advance(60);
         }
     },
     {"them 5"},
     6,
     0,
     {"\"app 0\" (title)", "\"app 4\" (title)", "\"app 5\" (title)"}},
    {"a broken file's copy outliving 25 later copies",
     [](Writers& w) {
         w.start({"keep"});
         w.files.put(w.path, "{\"lists\": [broken");
         w.s().addTask("typed");
         w.queue.advance(30);
         for (int round = 0; round < 25; ++round) {
             w.s().addTask("gone " + std::to_string(round));
             w.queue.advance(0.4);
             json document = json::parse(w.file());
             document["tasks"].erase(document["tasks"].size() - 1);
             w.write(document);
         }
     },
     {"keep", "typed"},
     CopiesAside::mostCopies,
     1,
     {"does not decode", "\"gone 0\" (removed)"}},
    {"a revision-less copy put back after a deletion and ten saves",
     [](Writers& w) {
         w.start({"a", "b", "c"});
         json copy = Writers::changed(w.file(), "a", "notes", "from the copy");
         copy.erase("revision");
         w.s().deleteTask(w.task("b")->id);
         for (int save = 0; save < 10; ++save)
             w.inApp("c", [&](TaskItem& task) { task.notes = "save " + std::to_string(save); });
         w.write(copy);
     },
     {"a", "b", "c"},
     1,
     0,
     {"\"b\" (brought back)", "\"c\" (notes)"}},
    {"sed -i of a revision-less file, nothing changed in the app",
     [](Writers& w) {
         w.start({"a", "b"});
         std::string bytes = w.file();
         bytes.replace(bytes.find("\"a\""), 3, "\"a by sed\"");
         w.write(bytes);
     },
     {"a by sed", "b"}},
    {"vim :w of a revision-less file, nothing changed in the app",
     [](Writers& w) {
         w.start({"a", "b"});
         const std::string written = w.file() + "\n";
         w.write(written);
         // The file is left as the editor wrote it: no quarrel at its next write.
         EXPECT_EQ(w.file(), written);
     },
     {"a", "b"}},
    {"sed -i of a file written by hand, its tasks without ids",
     [](Writers& w) {
         w.files.put(w.path, R"({"lists": [{"id": "0F8E2C4A-1B3D-4E5F-A6B7-C8D9E0F1A2B3", "name": "Mine"}],
             "tasks": [{"title": "a", "listID": "0F8E2C4A-1B3D-4E5F-A6B7-C8D9E0F1A2B3"},
                       {"title": "b", "listID": "0F8E2C4A-1B3D-4E5F-A6B7-C8D9E0F1A2B3"}],
             "sessions": [], "timer": {}, "prefs": {}})");
         w.open();
         w.queue.advance(0.4); // the ids given are written at once
         std::string bytes = w.file();
         bytes.replace(bytes.find("\"a\""), 3, "\"a by sed\"");
         w.write(bytes);
         EXPECT_EQ(w.s().tasks.get().size(), 2u);
     },
     {"a by sed", "b"}},
    {"a key given twice at start",
     [](Writers& w) {
         w.start({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
         // The last "tasks" counts: reading drops the twelve.
         std::string bytes = w.file();
         bytes.insert(bytes.find("\"timer\""), "\"tasks\": [{\"title\": \"x\"}, {\"title\": \"y\"}],\n  ");
         w.files.put(w.path, bytes);
         w.open();
         EXPECT_EQ(w.copies("corrupt"), std::vector<std::string>({bytes}));
     },
     {"x", "y"},
     0,
     1,
     {"gives \"tasks\" twice"}},
};

void PrintTo(const Case& given, std::ostream* out) {
    *out << given.name;
}

class OutsideWritersTest : public ::testing::TestWithParam<Case> {};

TEST_P(OutsideWritersTest, EveryChangeStandsOrIsKeptAsideAndSaid) {
    const Case& given = GetParam();
    Writers w;
    testing::internal::CaptureStderr();
    given.run(w);
    const std::string log = testing::internal::GetCapturedStderr();
    for (const std::string& title : given.held)
        EXPECT_TRUE(w.task(title)) << title << "\n" << log;
    EXPECT_EQ(w.copies("before-merge").size(), given.beforeMerge) << log;
    EXPECT_EQ(w.copies("corrupt").size(), given.corrupt) << log;
    if (given.said.empty()) {
        EXPECT_EQ(log, "");
    }
    for (const std::string& line : given.said)
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

INSTANTIATE_TEST_SUITE_P(Tools, OutsideWritersTest, ::testing::ValuesIn(cases), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// A revision Vesk did not write names no state: never carried into a save, whatever its size.
TEST(OutsideWritersRevisionTest, ARevisionOfAnotherFormIsNeverWrittenBack) {
    for (const std::string& hostile : {std::string(10 << 20, 'f'), std::string("r-7\n\"")}) {
        Writers w;
        w.start({"a"});
        json document = json::parse(w.file());
        document["revision"] = hostile;
        document["mergedFrom"] = hostile;
        w.files.put(w.path, document.dump());
        w.open();
        w.s().addTask("typed");
        w.queue.advance(0.4);
        // And as an outside edit, which is no other Vesk's state.
        document = json::parse(w.file());
        document["revision"] = hostile;
        document["tasks"][0]["title"] = "edited";
        w.write(document);
        w.s().addTask("typed again");
        w.queue.advance(0.4);
        const auto saved = json::parse(w.file());
        EXPECT_EQ(saved["revision"].get<std::string>().size(), 32u);
        EXPECT_FALSE(saved.contains("mergedFrom"));
        EXPECT_LT(w.file().size(), 4096u);
        EXPECT_TRUE(w.task("edited"));
    }
}

} // namespace
} // namespace vesk
