#include "FuzzCheck.hpp"
#include "core/model/DocumentCoding.hpp"
#include "core/model/FieldVisit.hpp"
#include "core/model/TaskViews.hpp"
#include "support/StoreTestBed.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

using namespace vesk;

namespace {

bool listExists(const Store& store, const UUID& id) {
    const auto& lists = store.lists.get();
    return std::any_of(lists.begin(), lists.end(), [&](const TaskList& list) { return list.id == id; });
}

bool keptSomewhere(const test::StoreTestBed& bed, const std::string& bytes) {
    const auto kept = bed.files.filesIn(bed.path.parent_path());
    return std::any_of(kept.begin(), kept.end(),
                       [&](const auto& path) { return bed.files.contents(path) == bytes; });
}

void requireConsistent(const test::StoreTestBed& bed, const Store& store) {
    for (const TaskItem& task : store.tasks.get())
        fuzz::require(listExists(store, task.listID), "a task's list does not exist");
    const auto saved = bed.files.contents(bed.path);
    fuzz::require(saved.has_value(), "the store's file is gone");
    fuzz::require(decodeSnapshot(*saved, bed.clock.now()).has_value(),
                  "the store saved bytes it cannot read");
}

// The ids of the tasks and lists the store holds.
std::unordered_set<UUID> heldIDs(const Store& store) {
    std::unordered_set<UUID> ids;
    for (const TaskItem& task : store.tasks.get())
        ids.insert(task.id);
    for (const TaskList& list : store.lists.get())
        ids.insert(list.id);
    return ids;
}

// Every task and list the store held is still held, or in a copy beside the file.
void requireNothingLostWithoutACopy(const test::StoreTestBed& bed, const Store& store,
                                    const std::unordered_set<UUID>& before) {
    std::unordered_set<UUID> found = heldIDs(store);
    for (const auto& path : bed.files.filesIn(bed.path.parent_path())) {
        if (path == bed.path) continue;
        if (const auto copy = decodeSnapshot(*bed.files.contents(path), bed.clock.now())) {
            for (const TaskItem& task : copy->tasks)
                found.insert(task.id);
            for (const TaskList& list : copy->lists)
                found.insert(list.id);
        }
    }
    for (const UUID& id : before)
        fuzz::require(found.contains(id), "a task or list the store held was lost without a copy");
}

// A document the store wrote some saves ago written back (a restored backup, a script or an
// editor that read the file and writes it late), then another program's bytes: what the store
// held before each is held still or kept in a copy beside the file.
void olderDocumentWrittenBack(const std::string& bytes) {
    test::StoreTestBed bed;
    Store& store = bed.open();
    store.addTask("child", *store.addTask("parent"));
    std::vector<std::string> written;
    for (int i = 0; i < 12; ++i) {
        store.addTask("saved " + std::to_string(i));
        bed.queue.advance(0.4);
        written.push_back(*bed.files.contents(bed.path));
    }
    const std::size_t pick = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % written.size();
    for (const std::string& edit : {written[pick], bytes}) {
        const auto before = heldIDs(store);
        bed.files.put(bed.path, edit);
        bed.watcher.fire();
        bed.queue.advance(3);
        requireNothingLostWithoutACopy(bed, store, before);
    }
    store.saveNow();
    bed.queue.advance(3);
    requireConsistent(bed, store);
}

// Another program's document lands while a save is being written, between its read and its
// replace: it is merged or kept aside, never lost, and the app's new task stays.
void swappedInDuringASave(const std::string& bytes) {
    test::StoreTestBed bed;
    Store& store = bed.open();
    store.addTask("saved");
    store.saveNow();
    const UUID mine = *store.addTask("mine");
    bed.writer.hold = true;
    store.saveNow();
    bed.files.put(bed.path, bytes);
    bed.writer.complete();
    bed.writer.hold = false;
    bed.queue.advance(1);
    fuzz::require(taskWithID(store.tasks.get(), mine).has_value(),
                  "the app's task was lost to a document swapped in");
    // An empty file holds nothing to keep.
    if (!bytes.empty() && !decodeListsAndTasks(bytes, bed.clock.now()).has_value())
        fuzz::require(keptSomewhere(bed, bytes), "a document swapped in was dropped");
    bed.queue.advance(11);
    store.saveNow();
    requireConsistent(bed, store);
    fuzz::require(taskWithID(store.tasks.get(), mine).has_value(), "the app's task was lost after the swap");
}

// Whether the app's task as it was, with its changes since `read` (nullptr: it is new since),
// still stands in `now`.
bool changesStand(const TaskItem& mine, const TaskItem* read, const std::optional<TaskItem>& now) {
    if (!now) return false;
    bool stand = true;
    eachField(
        mine,
        [&](const char*, const auto& app, const auto& held, const auto& was) {
            if (!sameWritten(held, app) && (!read || !sameWritten(app, was))) stand = false;
        },
        *now, read ? *read : mine);
    return stand;
}

// Whether a copy beside the file holds a task that `holds` accepts; with `said`, a copy standard
// error names.
bool keptBeside(const test::StoreTestBed& bed, const std::function<bool(const TaskItem&)>& holds,
                const std::string* said = nullptr) {
    for (const auto& path : bed.files.filesIn(bed.path.parent_path())) {
        if (path == bed.path || (said && said->find(path.string()) == std::string::npos)) continue;
        const auto copy = decodeSnapshot(*bed.files.contents(path), bed.clock.now());
        if (copy && std::any_of(copy->tasks.begin(), copy->tasks.end(), holds)) return true;
    }
    return false;
}

// A store of four saved tasks, the last a subtask of the first when `subtask`; their ids.
std::vector<UUID> fourSavedTasks(test::StoreTestBed& bed, Store& store, bool subtask) {
    std::vector<UUID> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(*store.addTask("task " + std::to_string(i),
                                     subtask && i == 3 ? std::optional(ids[0]) : std::nullopt));
    bed.queue.advance(0.4);
    return ids;
}

// Whether every change the edit made since `read` stands in the store: a task it added, removed
// or changed a field of.
bool editStands(const Store& store, const std::vector<TaskItem>& read, const std::vector<TaskItem>& edited) {
    for (const TaskItem& theirs : edited) {
        const auto now = taskWithID(store.tasks.get(), theirs.id);
        const auto was = std::find_if(read.begin(), read.end(),
                                      [&](const TaskItem& task) { return task.id == theirs.id; });
        // One the app deleted stays deleted unless the edit changed it.
        if (!now) {
            if (was == read.end() || !(theirs == *was)) return false;
            continue;
        }
        if (was == read.end()) continue;
        bool stands = true;
        eachField(
            theirs,
            [&](const char*, const auto& edit, const auto& held, const auto& before) {
                if (!sameWritten(edit, before) && !sameWritten(held, edit)) stands = false;
            },
            *now, *was);
        if (!stands) return false;
    }
    for (const TaskItem& before : read) {
        const bool removed = std::none_of(edited.begin(), edited.end(),
                                          [&](const TaskItem& task) { return task.id == before.id; });
        if (removed && taskWithID(store.tasks.get(), before.id)) return false;
    }
    return true;
}

// An editor reads the file; the app completes, stars, renames, adds and deletes tasks, each
// saved; the editor writes back what it read with its own changes, carrying the revision it
// read, none, or another Vesk's. Every change the app made since the read still stands, or the
// document as it was is kept beside the file; an edit naming the state it read is taken whole.
void staleCopyWrittenBack(const std::string& bytes) {
    test::StoreTestBed bed;
    Store& store = bed.open();
    const std::vector<UUID> ids = fourSavedTasks(bed, store, true);
    const std::string read = *bed.files.contents(bed.path);
    std::size_t at = 0;
    const auto next = [&] { return static_cast<unsigned char>(bytes[at++]); };
    enum class Revision { kept, dropped, foreign };
    const auto revision = at < bytes.size() ? static_cast<Revision>(next() % 3) : Revision::kept;
    for (int i = 0; i < 8 && at < bytes.size(); ++i) {
        const unsigned choice = next();
        const UUID id = ids[choice % ids.size()];
        const std::string name = "app " + std::to_string(i);
        switch (choice / 4 % 5) {
        case 0:
            store.toggleDone(id);
            break;
        case 1:
            store.toggleStar(id);
            break;
        case 2:
            store.update(id, [&](TaskItem& task) { task.title = name; });
            break;
        case 3:
            store.addTask(name);
            break;
        default:
            store.deleteTask(id);
            break;
        }
        bed.queue.advance(0.4);
    }
    auto edit = decodeSnapshot(read, bed.clock.now());
    fuzz::require(edit.has_value(), "the store's own document does not decode");
    const std::vector<TaskItem> readTasks = edit->tasks;
    while (at < bytes.size() && !edit->tasks.empty()) {
        const unsigned choice = next();
        auto& tasks = edit->tasks;
        TaskItem& task = tasks[choice % tasks.size()];
        switch (choice / 8 % 5) {
        case 0:
            task.notes += "theirs";
            break;
        case 1:
            task.title += " theirs";
            break;
        case 2:
            task.starred = !task.starred;
            break;
        case 3:
            tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(choice % tasks.size()));
            break;
        default:
            tasks.push_back(TaskItem{.id = UUID::random(bed.random), .listID = task.listID, .title = "new"});
            break;
        }
    }
    const std::vector<TaskItem> held = store.tasks.get();
    if (revision == Revision::dropped) edit->revision.clear();
    if (revision == Revision::foreign) edit->revision = "0123456789abcdef0123456789abcdef";
    bed.files.put(bed.path, encodeSnapshot(*edit));
    bed.watcher.fire();
    bed.queue.advance(3);
    for (const TaskItem& mine : held) {
        const auto was = std::find_if(readTasks.begin(), readTasks.end(),
                                      [&](const TaskItem& task) { return task.id == mine.id; });
        if (!changesStand(mine, was == readTasks.end() ? nullptr : &*was,
                          taskWithID(store.tasks.get(), mine.id)))
            fuzz::require(keptBeside(bed,
                                     [&](const TaskItem& kept) {
                                         return kept.id == mine.id && changesStand(mine, nullptr, kept);
                                     }),
                          "a change of the app's was undone without a copy");
    }
    if (revision == Revision::kept)
        fuzz::require(editStands(store, readTasks, edit->tasks),
                      "an edit naming its state was not taken whole");
    requireConsistent(bed, store);
}

// One change to a task's text field, by the app or by a writer.
struct TextChange {
    UUID task;
    bool notes = false; // else the title
    std::string value;
    bool byApp = false;
};

const std::string& textOf(const TaskItem& task, bool notes) {
    return notes ? task.notes : task.title;
}

// Several programs read one saved state and write their copies back one after another, each with
// changes of its own and some the same in all (one tool run twice), naming the state or not; the
// app changes tasks between them. Every change that nothing which saw it changed again stands, or
// lies in a copy beside the file that standard error names.
void severalWritersFromOneState(const std::string& bytes) {
    test::StoreTestBed bed;
    Store& store = bed.open();
    const std::vector<UUID> ids = fourSavedTasks(bed, store, false);
    const std::string read = *bed.files.contents(bed.path);
    std::size_t at = 0;
    const auto next = [&] { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : 0u; };
    std::vector<TextChange> changes;
    std::ostringstream said;
    std::streambuf* const stderrBuffer = std::cerr.rdbuf(said.rdbuf());
    const auto appChanges = [&](unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            const unsigned choice = next();
            TextChange change{ids[choice % ids.size()], (choice / 4) % 2 == 1,
                              "app " + std::to_string(changes.size()), true};
            store.update(change.task,
                         [&](TaskItem& task) { (change.notes ? task.notes : task.title) = change.value; });
            changes.push_back(change);
            bed.queue.advance(0.4);
        }
    };
    appChanges(next() % 3);
    const unsigned writers = 2 + next() % 3;
    const unsigned shared = next();
    for (unsigned writer = 0; writer < writers; ++writer) {
        auto edit = decodeSnapshot(read, bed.clock.now());
        fuzz::require(edit.has_value(), "the store's own document does not decode");
        std::vector<TextChange> own;
        if (shared % 2 == 1)
            for (TaskItem& task : edit->tasks)
                task.unknown["tags"] = "[\"shared\"]";
        for (unsigned count = 1 + next() % 3, i = 0; i < count; ++i) {
            const unsigned choice = next();
            TaskItem& task = edit->tasks[choice % edit->tasks.size()];
            TextChange change{task.id, (choice / 4) % 2 == 1,
                              "writer " + std::to_string(writer) + " " + std::to_string(i)};
            (change.notes ? task.notes : task.title) = change.value;
            // Its own later change of the same field is the one it writes.
            std::erase_if(own, [&](const TextChange& earlier) {
                return earlier.task == change.task && earlier.notes == change.notes;
            });
            own.push_back(change);
        }
        if (next() % 4 == 0) edit->revision.clear();
        bed.files.put(bed.path, encodeSnapshot(*edit));
        bed.watcher.fire();
        bed.queue.advance(1);
        changes.insert(changes.end(), own.begin(), own.end());
        appChanges(next() % 2);
    }
    store.saveNow();
    std::cerr.rdbuf(stderrBuffer);
    // Only the app sees what came before it; every writer read the one state.
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const TextChange& change = changes[i];
        const bool changedAgain =
            std::any_of(changes.begin() + static_cast<std::ptrdiff_t>(i) + 1, changes.end(),
                        [&](const TextChange& later) {
                            return later.byApp && later.task == change.task && later.notes == change.notes;
                        });
        if (changedAgain) continue;
        const auto now = taskWithID(store.tasks.get(), change.task);
        if (now && textOf(*now, change.notes) == change.value) continue;
        const std::string log = said.str();
        fuzz::require(keptBeside(
                          bed,
                          [&](const TaskItem& kept) {
                              return kept.id == change.task && textOf(kept, change.notes) == change.value;
                          },
                          &log),
                      "a change was lost without a copy and a line");
    }
    requireConsistent(bed, store);
}

// One value a side wrote at one place of a task: its title, its notes, or a key inside another
// program's member ("meta.k"); `task` is its id, or, for a task added without one, its title.
struct Written {
    std::string task;
    std::string place;
    nlohmann::json value;
    bool byApp = false;
    std::size_t seen = 0; // how many values written before it its writer saw
};

const nlohmann::json* placeIn(const nlohmann::json& document, const Written& value) {
    const auto tasks = document.is_object() ? document.find("tasks") : document.end();
    if (tasks == document.end() || !tasks->is_array()) return nullptr;
    for (const nlohmann::json& task : *tasks) {
        if (!task.is_object() ||
            (task.value("id", "") != value.task && task.value("title", "") != value.task))
            continue;
        if (value.place.starts_with("meta.")) {
            const auto meta = task.find("meta");
            if (meta == task.end() || !meta->is_object()) return nullptr;
            const auto key = meta->find(value.place.substr(5));
            return key == meta->end() ? nullptr : &*key;
        }
        const auto field = task.find(value.place);
        return field == task.end() ? nullptr : &*field;
    }
    return nullptr;
}

// Programs and the app writing in any order, with restarts between: a program writes twice in a
// row from the file as it stands, or several write from one read, with or without the revision,
// setting titles, notes and keys of a member of their own ("meta", an object), and adding tasks
// without ids. Every value that nothing which saw it wrote over stands in the result, or lies in a
// copy a line names.
void writersInTurn(const std::string& bytes) {
    test::StoreTestBed bed;
    const std::vector<UUID> ids = fourSavedTasks(bed, bed.open(), false);
    std::size_t at = 0;
    const auto next = [&] { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : 0u; };
    std::vector<Written> wrote;
    std::ostringstream said;
    std::streambuf* const stderrBuffer = std::cerr.rdbuf(said.rdbuf());
    // What two programs read, and how many values were written before each read.
    std::string reads[2] = {*bed.files.contents(bed.path), *bed.files.contents(bed.path)};
    std::size_t readSeen[2] = {0, 0};
    const char* const places[] = {"title", "notes", "meta.k", "meta.j"};
    for (int step = 0; step < 12 && at < bytes.size(); ++step) {
        const unsigned choice = next();
        switch (choice % 5) {
        case 0: { // the app
            Written value{ids[choice / 4 % ids.size()].uuidString(), places[choice / 16 % 2],
                          "app " + std::to_string(wrote.size()), true, wrote.size()};
            bed.store->update(ids[choice / 4 % ids.size()], [&](TaskItem& task) {
                (value.place == "title" ? task.title : task.notes) = value.value.get<std::string>();
            });
            bed.queue.advance(0.4);
            wrote.push_back(std::move(value));
            break;
        }
        case 1: // a program reads the file
            reads[choice / 4 % 2] = *bed.files.contents(bed.path);
            readSeen[choice / 4 % 2] = wrote.size();
            break;
        case 4: // a restart, between a program's read and its write
            bed.open();
            break;
        default: { // a program writes what it read, or the file as it stands (its own last write)
            const bool asItStands = choice % 5 == 3;
            const std::size_t slot = choice / 4 % 2;
            nlohmann::json document = nlohmann::json::parse(
                asItStands ? *bed.files.contents(bed.path) : reads[slot], nullptr, false);
            if (!document.is_object() || !document["tasks"].is_array() || document["tasks"].empty()) break;
            const std::size_t seen = asItStands ? wrote.size() : readSeen[slot];
            std::vector<Written> own;
            for (unsigned count = 1 + next() % 3, i = 0; i < count; ++i) {
                const unsigned pick = next();
                nlohmann::json& task = document["tasks"][pick % document["tasks"].size()];
                if (pick / 64 % 4 == 3) {
                    // A task added by hand, without an id.
                    const std::string title = "new " + std::to_string(wrote.size() + own.size());
                    document["tasks"].push_back({{"title", title}, {"listID", task["listID"]}});
                    own.push_back({title, "title", title, false, seen});
                    continue;
                }
                if (!task.contains("id") || task.value("title", "").starts_with("new ")) continue;
                Written value{task["id"].get<std::string>(), places[pick / 16 % 4],
                              "w" + std::to_string(step) + "." + std::to_string(i), false, seen};
                if (value.place.starts_with("meta.")) {
                    if (!task["meta"].is_object()) task["meta"] = nlohmann::json::object();
                    task["meta"][value.place.substr(5)] = value.value;
                } else {
                    task[value.place] = value.value;
                }
                std::erase_if(own, [&](const Written& earlier) {
                    return earlier.task == value.task && earlier.place == value.place;
                });
                own.push_back(std::move(value));
            }
            if (next() % 4 == 0) document.erase("revision");
            bed.files.put(bed.path, document.dump(2));
            bed.watcher.fire();
            bed.queue.advance(1);
            wrote.insert(wrote.end(), own.begin(), own.end());
            if (!asItStands) readSeen[slot] = wrote.size(); // its next write builds on this one
            if (!asItStands) reads[slot] = document.dump(2);
            break;
        }
        }
    }
    bed.store->saveNow();
    std::cerr.rdbuf(stderrBuffer);
    const std::string log = said.str();
    std::vector<nlohmann::json> named{nlohmann::json::parse(*bed.files.contents(bed.path))};
    for (const auto& path : bed.files.filesIn(bed.path.parent_path()))
        if (path != bed.path && log.find(path.string()) != std::string::npos)
            named.push_back(nlohmann::json::parse(*bed.files.contents(path), nullptr, false));
    for (std::size_t i = 0; i < wrote.size(); ++i) {
        const Written& value = wrote[i];
        // Written over by what saw it: the app sees everything before it, a program what it read.
        const bool overwritten = std::any_of(
            wrote.begin() + static_cast<std::ptrdiff_t>(i) + 1, wrote.end(), [&](const Written& later) {
                return later.task == value.task && later.place == value.place &&
                       (later.byApp || later.seen > i);
            });
        if (overwritten) continue;
        fuzz::require(std::any_of(named.begin(), named.end(),
                                  [&](const nlohmann::json& document) {
                                      const nlohmann::json* found = placeIn(document, value);
                                      return found && *found == value.value;
                                  }),
                      "a value written was lost without a copy and a line");
    }
    requireConsistent(bed, *bed.store);
}

} // namespace

// Another program's edit, merged into a store that holds tasks and subtasks. The program writes
// the file in place in two steps, so that what a save finds halfway may not decode.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writersInTurn(std::string(reinterpret_cast<const char*>(data), size));
    severalWritersFromOneState(std::string(reinterpret_cast<const char*>(data), size));
    swappedInDuringASave(std::string(reinterpret_cast<const char*>(data), size));
    staleCopyWrittenBack(std::string(reinterpret_cast<const char*>(data), size));
    olderDocumentWrittenBack(std::string(reinterpret_cast<const char*>(data), size));
    test::StoreTestBed bed;
    Store& store = bed.open();
    const UUID parent = *store.addTask("parent");
    store.addTask("child", parent);
    store.saveNow();

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string half = bytes.substr(0, size / 2);
    const auto before = decodeSnapshot(*bed.files.contents(bed.path), bed.clock.now());
    const bool accepted = decodeListsAndTasks(bytes, bed.clock.now()).has_value();
    const bool halfAccepted = decodeListsAndTasks(half, bed.clock.now()).has_value();

    const auto held = heldIDs(store);
    // A save falls due while the file is half written.
    store.writePrefs([](Prefs& prefs) { prefs.sound = !prefs.sound; });
    bed.files.put(bed.path, half);
    bed.watcher.fire();
    bed.queue.advance(0.5);
    // An emptied file is written back at once: it holds nothing, and a crash would leave nothing.
    if (!halfAccepted && !half.empty())
        fuzz::require(bed.files.contents(bed.path) == half, "a half-written file was written over");
    bed.files.put(bed.path, bytes);
    bed.watcher.fire();
    bed.queue.advance(3);
    store.saveNow();

    requireConsistent(bed, store);
    requireNothingLostWithoutACopy(bed, store, held);
    const auto after = decodeSnapshot(*bed.files.contents(bed.path), bed.clock.now());
    if (!accepted) {
        if (!bytes.empty())
            fuzz::require(keptSomewhere(bed, bytes), "an undecodable file was replaced without a copy");
        if (!halfAccepted && before)
            fuzz::require(after->lists == before->lists && after->tasks == before->tasks,
                          "a rejected document changed the store");
    }
    return 0;
}
