// Other programs writing the data file as people's tools do, in the orders that once lost a
// change: every writer's change and every change of the app's stands, or lies in a copy beside
// the file and is said; where nothing of the app's is at stake, nothing is copied or said.
#include "support/StoreTestBed.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vesk {
namespace {

using nlohmann::json;

// A test bed over a store on a fake file system. Its helpers act as outside programs writing the
// data file and as the user changing tasks in the app.
class Writers : public test::StoreTestBed {
  public:
    Store& s() { return *store; }
    // Dereferences without a check, so the data file must exist.
    std::string file() const { return *files.contents(path); }
    // A program's write lands in the file, and the folder tells of it.
    void lands(const std::string& bytes) {
        files.put(path, bytes);
        // `files.put` alone goes unseen, as it would while the app is not running; firing the
        // watcher is what makes the store look.
        watcher.fire();
    }
    // A program writes the file; the check follows, then the save the merge asks for.
    void write(const std::string& bytes) {
        lands(bytes);
        // The time is advanced in two steps, so the check runs before any save it schedules.
        // Callers that want the check alone use `lands` and advance 0.3 themselves.
        queue.advance(0.3);
        queue.advance(0.4);
    }
    // Dumped with two-space indentation, so byte edits in later tests can search for `"key":
    // value` with a space after the colon.
    void write(const json& document) { write(document.dump(2)); }
    // What a program read, changed: the title of a task, or any other field.
    static json changed(std::string read, const std::string& title, const std::string& key,
                        const json& value) {
        json document = json::parse(read);
        // Every task with that title gets the value; if none matches, the document comes back
        // unchanged.
        for (json& task : document["tasks"])
            if (task["title"] == title) task[key] = value;
        return document;
    }
    const TaskItem* task(const std::string& title) {
        // Returns a pointer into the store's task list, or nullptr when no title matches. Callers
        // use it at once, before the store changes.
        for (const TaskItem& item : s().tasks.get())
            if (item.title == title) return &item;
        return nullptr;
    }
    // A change in the app, saved.
    void inApp(const std::string& title, const std::function<void(TaskItem&)>& change) {
        // Dereferences the found task, so a task with that title must exist.
        s().update(task(title)->id, change);
        // 0.4 seconds lets the scheduled save run, so the file holds the change.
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
        // One list with a fixed id, which the hand-written files below also use.
        document.lists.push_back({*UUID::parse("0F8E2C4A-1B3D-4E5F-A6B7-C8D9E0F1A2B3"), "Mine"});
        double order = 0;
        for (const std::string& title : titles)
            document.tasks.push_back(TaskItem{.id = UUID::random(random),
                                              .listID = document.lists[0].id,
                                              .title = title,
                                              .createdAt = clock.now(),
                                              .order = order++});
        // Put without a revision and then opened, so the first save from the app gives the file
        // one.
        putDocument(document);
        open();
    }
};

// Two programs read one saved state, the app changes a task meanwhile; each writes its own title,
// and where `commonTags`, the same tag on every task, as one tool run twice does.
void twoWritersFromOneRead(Writers& w, bool commonTags) {
    w.start({"a", "b", "c"});
    w.inApp("c", [](TaskItem& task) { task.starred = true; });
    // `read` is taken after the star is saved but before the notes are, so both writers start one
    // save behind the store.
    const std::string read = w.file();
    w.inApp("c", [](TaskItem& task) { task.notes = "app"; });
    for (const auto& [title, by] : {std::pair{"a", "first"}, std::pair{"b", "second"}}) {
        json document = Writers::changed(read, title, "title", std::string(title) + " by " + by);
        // With common tags, both writers make the same change to every task.
        if (commonTags)
            for (json& task : document["tasks"])
                task["tags"] = json::array({"sync"});
        w.write(document);
    }
}

// One scenario for the parameterized test: a run that drives the bed, plus what must hold
// afterwards.
struct Case {
    const char* name;
    std::function<void(Writers&)> run;
    // Titles the store holds afterwards.
    std::vector<std::string> held;
    // How many copies of each kind lie beside the file, and what standard error says: nothing at
    // all, or a line with each of these.
    std::size_t beforeMerge = 0;
    std::size_t corrupt = 0;
    // Empty means standard error must stay silent.
    std::vector<std::string> said{};
};

const Case cases[] = {
    {"two writers from one state, with a change in common",
     [](Writers& w) { twoWritersFromOneRead(w, true); },
     {"a by first", "b by second", "c"},
     0,
     0,
     {"written from a state other programs also wrote from"}},
    {"two writers from one state, without a change in common",
     [](Writers& w) { twoWritersFromOneRead(w, false); },
     {"a by first", "b by second", "c"},
     0,
     0,
     {"written from a state other programs also wrote from"}},
    {"revision-less writes, each starring a task, then a clash",
     [](Writers& w) {
         w.start({"a", "b", "c", "d"});
         for (const char* title : {"a", "b", "c"}) {
             // Each write starts from the file as it stands and drops the revision, so the base is
             // a guess. Nothing changed in the app, so these writes cost nothing.
             json document = Writers::changed(w.file(), title, "starred", true);
             document.erase("revision");
             w.write(document);
         }
         json document = Writers::changed(w.file(), "d", "title", "d by them");
         document.erase("revision");
         // The app renames "d" after the program read it. The program's rename then wins, and the
         // app's title lies in the one before-merge copy, named in the message.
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
             // In each round the program reads, the app renames the task, and the program writes
             // its own title from what it read. A minute passes between rounds, so all six clashes
             // fall within an hour.
             const std::string before = w.s().tasks.get()[0].title;
             w.inApp(before, [&](TaskItem& task) { task.title = "app " + std::to_string(round); });
             // Every round's write clashes with the app's rename, so each round leaves its own
             // before-merge copy and a message naming the app's title.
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
         // The file is broken under the open store and a task is typed in the app. Thirty seconds
         // lets the store find that the file does not decode and keep it aside as the one corrupt
         // copy.
         w.files.put(w.path, "{\"lists\": [broken");
         w.s().addTask("typed");
         w.queue.advance(30);
         for (int round = 0; round < 25; ++round) {
             w.s().addTask("gone " + std::to_string(round));
             w.queue.advance(0.4);
             json document = json::parse(w.file());
             // Each round removes the last task, the one the app just added, so every round loses
             // an app task and leaves a before-merge copy. Those copies stay at mostCopies while
             // the corrupt copy remains.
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
         // The copy changes "a"'s notes and drops the revision. The app then deletes "b" and saves
         // "c" ten times before the copy is put back.
         json copy = Writers::changed(w.file(), "a", "notes", "from the copy");
         copy.erase("revision");
         w.s().deleteTask(w.task("b")->id);
         for (int save = 0; save < 10; ++save)
             w.inApp("c", [&](TaskItem& task) { task.notes = "save " + std::to_string(save); });
         // Putting the copy back brings "b" back and replaces "c"'s notes. Both are said, with one
         // copy of what the app held.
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
         // Replaces the first `"a"` in place. The app never saved this file, so it has no
         // revision; the rename stands with nothing copied or said.
         bytes.replace(bytes.find("\"a\""), 3, "\"a by sed\"");
         w.write(bytes);
     },
     {"a by sed", "b"}},
    {"vim :w of a revision-less file, nothing changed in the app",
     [](Writers& w) {
         w.start({"a", "b"});
         // Adds only a trailing newline, which costs nothing when the app changed nothing.
         const std::string written = w.file() + "\n";
         w.write(written);
         // Written back under a revision, which the editor's next write, from its buffer, lacks.
         EXPECT_NE(w.file().find("\"revision\""), std::string::npos);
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
         // The edited bytes still carry the ids the store wrote, so the two tasks are matched
         // rather than doubled.
         EXPECT_EQ(w.s().tasks.get().size(), 2u);
     },
     {"a by sed", "b"}},
    {"a script that read before a save adds only a member at the top",
     [](Writers& w) {
         w.start({"a"});
         w.inApp("a", [](TaskItem& task) { task.notes = "app"; });
         // Read after the notes are saved but before the star, so this document lacks the star.
         json document = json::parse(w.file());
         w.inApp("a", [](TaskItem& task) { task.starred = true; });
         // Only a new top-level member differs from what was read. The star still stands, and
         // nothing is said.
         document["syncedAt"] = "now";
         w.write(document);
         EXPECT_TRUE(w.task("a")->starred);
     },
     {"a"}},
    {"a key given twice at start",
     [](Writers& w) {
         w.start({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
         // The last "tasks" counts: reading drops the twelve.
         std::string bytes = w.file();
         // A second "tasks" array of two id-less tasks, inserted before "timer".
         bytes.insert(bytes.find("\"timer\""), "\"tasks\": [{\"title\": \"x\"}, {\"title\": \"y\"}],\n  ");
         w.files.put(w.path, bytes);
         w.open();
         // The corrupt copy holds exactly the bytes read, so the twelve dropped tasks can still be
         // found.
         EXPECT_EQ(w.copies("corrupt"), std::vector<std::string>({bytes}));
     },
     {"x", "y"},
     0,
     1,
     {"gives \"tasks\" twice"}},
};

// Lets gtest print a case by its name in failure output.
void PrintTo(const Case& given, std::ostream* out) {
    *out << given.name;
}

// A case's name as a test's: its words joined by underscores.
template <class Param> std::string nameOf(const ::testing::TestParamInfo<Param>& info) {
    std::string name;
    // Characters are cast to unsigned char, as std::isalnum requires, and anything that is not a
    // letter or digit becomes '_'. For example, "a key given twice at start" becomes
    // "a_key_given_twice_at_start".
    for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class OutsideWritersTest : public ::testing::TestWithParam<Case> {};

TEST_P(OutsideWritersTest, EveryChangeStandsOrIsKeptAsideAndSaid) {
    const Case& given = GetParam();
    Writers w;
    testing::internal::CaptureStderr();
    // Everything the run writes to standard error is captured and printed with any failure.
    given.run(w);
    const std::string log = testing::internal::GetCapturedStderr();
    for (const std::string& title : given.held)
        EXPECT_TRUE(w.task(title)) << title << "\n" << log;
    // Copies are counted by kind, taken from their file names.
    EXPECT_EQ(w.copies("before-merge").size(), given.beforeMerge) << log;
    EXPECT_EQ(w.copies("corrupt").size(), given.corrupt) << log;
    if (given.said.empty()) {
        EXPECT_EQ(log, "");
    }
    for (const std::string& line : given.said)
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

// Each case becomes its own test, named by nameOf.
INSTANTIATE_TEST_SUITE_P(Tools, OutsideWritersTest, ::testing::ValuesIn(cases), nameOf<Case>);

// What one side wrote, as a document holds it.
struct Wrote {
    std::string what;
    // Checked against the parsed result, the result's bytes as a JSON string, and each copy a
    // logged line names.
    std::function<bool(const json& document)> holds;
};

const json* taskTitled(const json& document, const std::string& title) {
    // A value that is not an object, or has no "tasks" array, holds no task.
    const auto tasks = document.is_object() ? document.find("tasks") : document.end();
    if (tasks == document.end() || !tasks->is_array()) return nullptr;
    for (const json& task : *tasks)
        if (task.value("title", "") == title) return &task;
    return nullptr;
}
Wrote titled(const std::string& title) {
    return {"a task \"" + title + "\"", [=](const json& doc) { return taskTitled(doc, title) != nullptr; }};
}
Wrote noTask(const std::string& title) {
    // Requires an object, so the bytes form, a JSON string, never counts as lacking the task.
    return {"no task \"" + title + "\"",
            [=](const json& doc) { return doc.is_object() && !taskTitled(doc, title); }};
}
Wrote member(const std::string& title, const std::string& key, const json& value) {
    return {"\"" + title + "\" with " + key + " " + value.dump(), [=](const json& doc) {
                const json* task = taskTitled(doc, title);
                // The member must be present and equal as JSON.
                return task && task->contains(key) && (*task)[key] == value;
            }};
}
Wrote exactText(const std::string& text) {
    return {"the text " + text, [=](const json& doc) {
                // Matches only the string forms, the file's or a copy's raw bytes. Text that
                // parsing would lose, such as a key given twice, can still be found this way.
                return doc.is_string() && doc.get<std::string>().find(text) != std::string::npos;
            }};
}

// A story of writers: what each side wrote that must stand or lie in a copy a line names, and
// whether anything was at stake at all.
struct Story {
    const char* name;
    std::function<std::vector<Wrote>(Writers&)> run;
    // Stories left false must produce no message and no copy.
    bool atStake = false;
};

// The file as a program reads it, as JSON.
json read(Writers& w) {
    return json::parse(w.file());
}
// A program writes; a second later it is taken in and whatever follows is on the disk.
void written(Writers& w, const json& document) {
    w.write(document);
    // One more second lets the check and any save that follows finish.
    w.queue.advance(1);
}
json withoutRevision(json document) {
    document.erase("revision");
    return document;
}
// A start on a file Vesk saved, tasks "a", "b" and "c".
void saved(Writers& w) {
    w.start({"a", "b", "c"});
    // Saving "c" gives the file a revision the app wrote.
    w.inApp("c", [](TaskItem& task) { task.notes = "saved"; });
}

// A script reads the file, the app stars "b", quits and starts again; the script writes what it
// read (as `carried`) with "a" renamed.
std::vector<Wrote> restartBetweenReadAndWrite(Writers& w, json (*carried)(json)) {
    saved(w);
    const std::string once = w.file();
    w.inApp("b", [](TaskItem& task) { task.starred = true; });
    // `open` starts the store again on the file that holds the saved star.
    w.open();
    // `carried` either keeps the revision that was read or drops it.
    written(w, carried(Writers::changed(once, "a", "title", "a by them")));
    // Both the program's rename and the app's star must survive.
    return {titled("a by them"), member("b", "starred", true)};
}

// A script reads the file, the app stars "b"; the script's write, with "a" renamed, lands while
// the app is not running, or (`seen`) is taken in just before a kill, not written back yet.
std::vector<Wrote> writtenWhileNotRunning(Writers& w, bool seen) {
    saved(w);
    const std::string once = w.file();
    w.inApp("b", [](TaskItem& task) { task.starred = true; });
    const std::string bytes = Writers::changed(once, "a", "title", "a by them").dump(2);
    if (seen) {
        // When seen, the watcher fires and 0.3 seconds runs the check, but the store reopens
        // before any write-back. Otherwise the bytes land unseen.
        w.lands(bytes);
        w.queue.advance(0.3);
    } else {
        w.files.put(w.path, bytes);
    }
    // Reopening reads the file as the program left it.
    w.open();
    w.queue.advance(1);
    return {titled("a by them"), member("b", "starred", true)};
}

const Story stories[] = {
    {"one program renames and takes it back, naming its state",
     [](Writers& w) {
         saved(w);
         written(w, Writers::changed(w.file(), "a", "title", "a2"));
         // The second write renames back and adds notes, starting from the file as it stands. Each
         // write thus begins from the newest state, and nothing is at stake.
         written(w,
                 Writers::changed(Writers::changed(w.file(), "a2", "title", "a").dump(), "b", "notes", "n"));
         return std::vector<Wrote>{titled("a"), member("b", "notes", "n")};
     },
     false},
    {"one program renames and takes it back byte for byte before the rename is written back",
     [](Writers& w) {
         saved(w);
         const std::string before = w.file();
         std::string renamed = before;
         const std::string title = "\"title\": \"a\"";
         renamed.replace(renamed.find(title), title.size(), "\"title\": \"a2\"");
         w.lands(renamed);
         w.queue.advance(0.3);
         // The original bytes return after the check has run but before any write-back.
         w.lands(before);
         w.queue.advance(2);
         return std::vector<Wrote>{titled("a")};
     },
     true},
    {"one program renames and takes it back, without the revision",
     [](Writers& w) {
         saved(w);
         // Without revisions, each base is a guess, so this story is at stake.
         written(w, withoutRevision(Writers::changed(w.file(), "a", "title", "a2")));
         written(w, withoutRevision(Writers::changed(Writers::changed(w.file(), "a2", "title", "a").dump(),
                                                     "b", "notes", "n")));
         return std::vector<Wrote>{titled("a"), member("b", "notes", "n")};
     },
     true},
    {"one program adds a task and a list, then removes both",
     [](Writers& w) {
         saved(w);
         json added = read(w);
         // Adds an id-less task in the first list and a new list with a fixed id.
         added["tasks"].push_back({{"title", "added"}, {"listID", added["lists"][0]["id"]}});
         added["lists"].push_back({{"id", "5A4B3C2D-1E0F-4A9B-8C7D-6E5F4A3B2C1D"}, {"name", "Added"}});
         written(w, added);
         json removed = read(w);
         // Both additions are the last elements, so erasing the last entries removes them.
         removed["tasks"].erase(removed["tasks"].size() - 1);
         removed["lists"].erase(removed["lists"].size() - 1);
         written(w, removed);
         return std::vector<Wrote>{noTask("added"), {"no list \"Added\"", [](const json& doc) {
                                                         return doc["lists"].dump().find("Added") ==
                                                                std::string::npos;
                                                     }}};
     },
     true},
    {"twenty toggles of one star, each from the file as it stands",
     [](Writers& w) {
         saved(w);
         for (int flip = 0; flip < 20; ++flip)
             written(w, Writers::changed(w.file(), "a", "starred", flip % 2 == 0));
         return std::vector<Wrote>{member("a", "starred", false)};
     },
     false},
    {"two writers from one read setting titles",
     [](Writers& w) {
         saved(w);
         const std::string once = w.file();
         written(w, Writers::changed(once, "a", "title", "a by first"));
         // Both writes start from `once`, so the second lacks the first's title.
         written(w, Writers::changed(once, "b", "title", "b by second"));
         return std::vector<Wrote>{titled("a by first"), titled("b by second")};
     },
     // The second may have been written after the first and taken its title back.
     true},
    {"an editor taking back its own write from the buffer it holds",
     [](Writers& w) {
         saved(w);
         const json first = Writers::changed(w.file(), "a", "title", "a by editor");
         written(w, first);
         // The editor's next two writes come from its buffer `first`. The second renames "b"; the
         // third renames "c" and carries "b" back to its old title.
         written(w, Writers::changed(first.dump(), "b", "title", "b by editor"));
         written(w, Writers::changed(first.dump(), "c", "title", "c by editor"));
         return std::vector<Wrote>{titled("a by editor"), titled("b"), titled("c by editor")};
     },
     true},
    {"two writers from one read setting a member of one task",
     [](Writers& w) {
         saved(w);
         const std::string once = w.file();
         written(w, Writers::changed(once, "a", "tags", json::array({"first"})));
         written(w, Writers::changed(once, "a", "tags", json::array({"second"})));
         // Both tag values must stand or lie in a named copy.
         return std::vector<Wrote>{member("a", "tags", json::array({"first"})),
                                   member("a", "tags", json::array({"second"}))};
     },
     true},
    {"a restart between a read and its write",
     [](Writers& w) { return restartBetweenReadAndWrite(w, [](json document) { return document; }); }, false},
    {"a restart between a read and its write, without the revision",
     [](Writers& w) { return restartBetweenReadAndWrite(w, withoutRevision); }, true},
    {"a program writes from an earlier state while Vesk is not running",
     [](Writers& w) { return writtenWhileNotRunning(w, false); }, false},
    {"a kill before an edit from an earlier state is written back",
     [](Writers& w) { return writtenWhileNotRunning(w, true); }, false},
    {"two writers from one read with a restart between",
     [](Writers& w) {
         saved(w);
         const std::string once = w.file();
         written(w, Writers::changed(once, "a", "title", "a by first"));
         w.open();
         // The second write, from the same read, reaches a restarted store.
         written(w, Writers::changed(once, "b", "title", "b by second"));
         return std::vector<Wrote>{titled("a by first"), titled("b by second")};
     },
     true},
    {"a write that drops only the revision after mergedFrom was written",
     [](Writers& w) {
         // Another Vesk's state taken in (or a state forgotten, taken for one): saves name it.
         saved(w);
         json other = read(w);
         // The revision has 32 characters, the length the last test expects of saved revisions.
         // Together with the renamed task, the store takes this in as another state.
         other["revision"] = std::string(32, 'e');
         other["tasks"][0]["title"] = "a by another Vesk";
         written(w, other);
         w.s().addTask("x");
         w.queue.advance(0.4);
         // `later` still has task "x". The app deletes "x" and saves before the script writes from
         // `later`.
         const std::string later = w.file();
         w.s().deleteTask(w.task("x")->id);
         w.queue.advance(10);
         // Written without a revision, so the script's document, which still holds "x", must not
         // bring it back.
         written(w, withoutRevision(Writers::changed(later, "c", "notes", "by a script")));
         return std::vector<Wrote>{noTask("x"), member("c", "notes", "by a script")};
     },
     true},
    {"a revision-less edit reopening what Vesk completed",
     [](Writers& w) {
         saved(w);
         w.s().toggleDone(w.task("a")->id);
         w.queue.advance(0.4);
         // Clears completedAt on the task the app just completed, and drops the revision.
         written(w, withoutRevision(Writers::changed(w.file(), "a", "completedAt", nullptr)));
         return std::vector<Wrote>{{"\"a\" open", [](const json& doc) {
                                        const json* task = taskTitled(doc, "a");
                                        // A missing completedAt also reads as null.
                                        return task && task->value("completedAt", json()).is_null();
                                    }}};
     },
     true},
    {"a revision-less edit renaming back what Vesk renamed",
     [](Writers& w) {
         saved(w);
         w.inApp("a", [](TaskItem& task) { task.title = "a in Vesk"; });
         // Renames "a in Vesk" back to "a", starting from the current file.
         written(w, withoutRevision(Writers::changed(w.file(), "a in Vesk", "title", "a")));
         return std::vector<Wrote>{titled("a")};
     },
     true},
    {"a revision-less edit removing a task just added in Vesk",
     [](Writers& w) {
         saved(w);
         w.s().addTask("added in Vesk");
         w.queue.advance(0.4);
         json removed = withoutRevision(read(w));
         auto& tasks = removed["tasks"];
         // Removes the just-added task from the freshly read file.
         tasks.erase(std::remove_if(tasks.begin(), tasks.end(),
                                    [](const json& task) { return task["title"] == "added in Vesk"; }),
                     tasks.end());
         written(w, removed);
         return std::vector<Wrote>{noTask("added in Vesk")};
     },
     true},
    {"a hand-written file without ids written back from an editor",
     [](Writers& w) {
         const std::string hand =
             R"({"lists": [{"id": "0F8E2C4A-1B3D-4E5F-A6B7-C8D9E0F1A2B3", "name": "Mine"}],
             "tasks": [{"title": "a", "listID": "0F8E2C4A-1B3D-4E5F-A6B7-C8D9E0F1A2B3"},
                       {"title": "b", "listID": "0F8E2C4A-1B3D-4E5F-A6B7-C8D9E0F1A2B3"}],
             "sessions": [], "timer": {}, "prefs": {}})";
         w.files.put(w.path, hand);
         w.open();
         // One second lets the ids given at open be written.
         w.queue.advance(1);
         std::string buffer = hand;
         buffer.replace(buffer.find("\"a\""), 3, "\"a by the editor\"");
         // The editor writes its id-less buffer back with "a" renamed. The store must match those
         // tasks to the ones it holds and keep exactly two.
         written(w, json::parse(buffer));
         return std::vector<Wrote>{titled("a by the editor"),
                                   {"two tasks", [](const json& doc) { return doc["tasks"].size() == 2; }}};
     },
     false},
    {"an id-less task written twice",
     [](Writers& w) {
         saved(w);
         json buffer = read(w);
         buffer["tasks"].push_back({{"title", "by hand"}, {"listID", buffer["lists"][0]["id"]}});
         written(w, buffer);
         // The same id-less task, written twice, must still yield only one task.
         written(w, buffer);
         return std::vector<Wrote>{
             {"one task \"by hand\"", [](const json& doc) {
                  return std::count_if(doc["tasks"].begin(), doc["tasks"].end(),
                                       [](const json& task) { return task["title"] == "by hand"; }) == 1;
              }}};
     },
     false},
    {"a key given twice inside a member",
     [](Writers& w) {
         saved(w);
         std::string bytes = Writers::changed(w.file(), "a", "meta", json::object({{"k", 2}})).dump(2);
         // Replaces the six characters `"k": 2` with two "k" keys. That text must survive as
         // written in the file or a named copy.
         bytes.replace(bytes.find("\"k\": 2"), 6, "\"k\": 1, \"k\": 2");
         w.lands(bytes);
         w.queue.advance(2);
         return std::vector<Wrote>{exactText("\"k\": 1, \"k\": 2")};
     },
     true},
    {"a 30-digit number in a member",
     [](Writers& w) {
         saved(w);
         std::string bytes = Writers::changed(w.file(), "a", "big", 1).dump(2);
         // Replaces the eight characters `"big": 1` with a number too long for a 64-bit integer.
         bytes.replace(bytes.find("\"big\": 1"), 8, "\"big\": 123456789012345678901234567890");
         w.lands(bytes);
         w.queue.advance(2);
         // A later save from the app must still write the number's digits unchanged.
         w.inApp("b", [](TaskItem& task) { task.notes = "later"; });
         return std::vector<Wrote>{exactText("123456789012345678901234567890")};
     },
     false},
    {"a fifth key-twice edit in an hour, then a save",
     [](Writers& w) {
         saved(w);
         for (int edit = 0; edit < 5; ++edit) {
             std::string bytes = Writers::changed(w.file(), "a", "notes", "n" + std::to_string(edit)).dump(2);
             // Inserts a second "notes" before the real one, so the file gives "notes" twice. An
             // app save follows each edit.
             bytes.insert(bytes.find("\"notes\""), "\"notes\": \"dropped " + std::to_string(edit) + "\", ");
             w.lands(bytes);
             w.queue.advance(2);
             w.inApp("b", [&](TaskItem& task) { task.notes = "save " + std::to_string(edit); });
         }
         // The last dropped value must be found as text in the file or in a named copy.
         return std::vector<Wrote>{exactText("dropped 4")};
     },
     true},
    {"sequential renames",
     [](Writers& w) {
         saved(w);
         written(w, Writers::changed(w.file(), "a", "title", "Alpha2"));
         // Each rename starts from the file as it stands.
         written(w, Writers::changed(w.file(), "Alpha2", "title", "Alpha3"));
         return std::vector<Wrote>{titled("Alpha3")};
     },
     false},
};

void PrintTo(const Story& story, std::ostream* out) {
    *out << story.name;
}

class WriterStoriesTest : public ::testing::TestWithParam<Story> {};

// Every value any side wrote stands in the result or lies in a copy a line names; nothing is
// said where nothing was at stake.
TEST_P(WriterStoriesTest, EveryValueStandsOrLiesInACopyALineNames) {
    const Story& story = GetParam();
    Writers w;
    testing::internal::CaptureStderr();
    const std::vector<Wrote> wrote = story.run(w);
    // saveNow writes whatever is pending, so the result is what is on disk.
    w.s().saveNow();
    const std::string log = testing::internal::GetCapturedStderr();
    const json result = read(w);
    // The file's bytes wrapped as a JSON string, for exactText.
    const json resultBytes = w.file();
    std::vector<json> named;
    std::size_t copies = 0;
    for (const auto& file : w.files.filesIn(w.path.parent_path())) {
        if (file == w.path) continue;
        ++copies;
        // Only copies that a logged line names count as places a value may lie. Every copy, named
        // or not, counts for the silence check.
        if (log.find(file.string()) == std::string::npos) continue;
        // As JSON, and as its bytes.
        const std::string bytes = *w.files.contents(file);
        // Without exceptions, parsing gives a discarded value for bytes that are not JSON; such
        // copies are kept as bytes only.
        json copy = json::parse(bytes, nullptr, false);
        if (!copy.is_discarded()) named.push_back(std::move(copy));
        named.emplace_back(bytes);
    }
    for (const Wrote& value : wrote)
        EXPECT_TRUE(value.holds(result) || value.holds(resultBytes) ||
                    std::any_of(named.begin(), named.end(), value.holds))
            << value.what << "\n"
            << log;
    if (!story.atStake) {
        EXPECT_EQ(log, "");
        EXPECT_EQ(copies, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Stories, WriterStoriesTest, ::testing::ValuesIn(stories), nameOf<Story>);

// A revision Vesk did not write names no state: never carried into a save, whatever its size.
TEST(OutsideWritersRevisionTest, ARevisionOfAnotherFormIsNeverWrittenBack) {
    // A string of 10 << 20 'f' characters, and a short one holding a newline and a quote.
    for (const std::string& hostile : {std::string(10 << 20, 'f'), std::string("r-7\n\"")}) {
        Writers w;
        w.start({"a"});
        json document = json::parse(w.file());
        document["revision"] = hostile;
        document["mergedFrom"] = hostile;
        // The file holds both values as revision and mergedFrom before it is opened.
        w.files.put(w.path, document.dump());
        w.open();
        w.s().addTask("typed");
        w.queue.advance(0.4);
        // And as an outside edit, which is no other Vesk's state.
        document = json::parse(w.file());
        // The same revision then arrives in an outside edit that renames the first task.
        document["revision"] = hostile;
        document["tasks"][0]["title"] = "edited";
        w.write(document);
        w.s().addTask("typed again");
        w.queue.advance(0.4);
        const auto saved = json::parse(w.file());
        // Every save carries a 32-character revision of its own and no mergedFrom, and the file
        // stays small. The edit's rename still stands.
        EXPECT_EQ(saved["revision"].get<std::string>().size(), 32u);
        EXPECT_FALSE(saved.contains("mergedFrom"));
        EXPECT_LT(w.file().size(), 4096u);
        EXPECT_TRUE(w.task("edited"));
    }
}

} // namespace
} // namespace vesk
