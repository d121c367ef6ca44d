/*
 * Builds the store, takes in the data file's documents, and holds the steps operations end with.
 * The constructor hands the data file four callbacks: encoding the current values under given
 * names, the held lists and tasks, merging an outside edit, and taking up a file read later. It
 * then loads, makes a first list when there is none, places lost tasks, adds the current tree to
 * the garden, fixes the selected list, syncs the ticker and starts watching. Changes end in
 * changed(), which syncs the ticker and schedules a save.
 */
#include "core/store/Store.hpp"

#include "core/model/DocumentCoding.hpp"
#include "core/model/TimerReadings.hpp"
#include "core/store/DataFile.hpp"
#include "core/store/FileTakeUp.hpp"
#include "core/store/ListAndTaskRepairs.hpp"

#include <algorithm>
#include <iostream>
#include <string>

namespace vesk {

Store::Store(std::filesystem::path path, StoreEnvironment environment, std::optional<DataFileReading> ahead)
    : now(environment.clock.now(), changes_),
      today(environment.clock, environment.calendar, environment.queue), env_(environment),
      file_(std::make_unique<DataFile>(
          std::move(path), environment,
          DataFile::Content{
              [this](const DocumentNames& names, RevisionPlace* place) {
                  return encodeSnapshot(SnapshotParts{lists.get(), tasks.get(), sessions.get(), timer.get(),
                                                      prefs.get(), bonsai.get(), unknown_, names.revision,
                                                      names.mergedFrom},
                                        place);
              },
              [this] { return HeldLists{lists.get(), tasks.get()}; },
              [this](OutsideEdit taken, const EditBases& bases) {
                  return takeOutsideEdit(std::move(taken), bases);
              },
              [this](Snapshot file) { takeUp(std::move(file)); }})) {
    // Loading comes first, so the start list is made only when the file brought no lists.
    load(std::move(ahead));
    if (lists.get().empty()) {
        startList_ = UUID::random(env_.random);
        lists.set({TaskList{*startList_, "My Tasks"}});
    }
    tasks.update(
        [&](std::vector<TaskItem>& all) { sayPlacedTasks(placeLostTasks(all, lists.get()), file_->path()); });
    adoptCurrentTreeIntoGarden();
    repairSelectedList();
    syncTicker();
    file_->watch();
    // Start-up saves nothing but ids given (load): whatever else it changed goes out with the next
    // save.
}

Store::~Store() = default;

const std::filesystem::path& Store::path() const {
    return file_->path();
}

std::optional<std::string> Store::lastOnDisk() const {
    return file_->lastOnDisk();
}

void Store::saveNow(SaveOccasion occasion) {
    file_->saveNow(occasion);
}

void Store::scheduleSave() {
    file_->scheduleSave();
}

bool Store::hasUnwrittenChanges() const {
    return file_->hasUnwrittenChanges();
}

void Store::load(std::optional<DataFileReading> ahead) {
    auto snapshot = file_->load(std::move(ahead));
    // With no snapshot every property keeps its initial value.
    if (!snapshot) return;
    // Its lost tasks are placed once the store has a list for them.
    sayValueRepairs(snapshot->repairs, path());
    partRepeatedIDs(&snapshot->lists, &snapshot->tasks, path());
    // What a task read without an id or a creation date was given holds only while the file says
    // nothing else; once the file holds it, another program's edit may move the task, and a
    // restart reads the same date.
    if (snapshot->idsDerived > 0 || !snapshot->undatedTasks.empty()) scheduleSave();
    adopt(std::move(*snapshot));
}

void Store::takeUp(Snapshot file) {
    // Held until the end, so observers hear of each changed property once, after the whole
    // take-up.
    const auto hold = changes_.hold();
    sayValueRepairs(file.repairs, path());
    partRepeatedIDs(&file.lists, &file.tasks, path());
    const Snapshot run{lists.get(), tasks.get(), sessions.get(), timer.get(), prefs.get(), bonsai.get()};
    adopt(takeUpFile(std::move(file), run, startList_));
    // Cleared after the first take-up, so no later one treats that list as the one start-up made.
    startList_.reset();
    tasks.update(
        [&](std::vector<TaskItem>& all) { sayPlacedTasks(placeLostTasks(all, lists.get()), path()); });
    adoptCurrentTreeIntoGarden();
    repairSelectedList();
    // The pending undo step is dropped; changed() then ticks and saves the values taken up.
    forgetUndo();
    changed();
}

void Store::adopt(Snapshot data) {
    lists.set(std::move(data.lists));
    tasks.set(std::move(data.tasks));
    sessions.set(std::move(data.sessions));
    timer.set(data.timer);
    prefs.set(data.prefs);
    // Lists, tasks and sessions are replaced even when empty; only a missing ledger keeps the
    // current bonsai.
    if (data.bonsai) bonsai.set(std::move(*data.bonsai));
    unknown_ = std::move(data.unknown);
}

void Store::adoptCurrentTreeIntoGarden() {
    bonsai.update([this](BonsaiProgress& progress) {
        // Seed 0 means no current tree. A seed with no tree in the garden gets one, dated by the
        // first gain or now; legacyIteration 5 gives 4 cubes, absent or 1 gives 0.
        if (progress.seed != 0 && !treeWithSeed(progress, progress.seed)) {
            const std::int64_t shown = progress.legacyIteration.value_or(1);
            progress.garden.push_back(GardenTree{
                UUID::random(env_.random),
                progress.seed,
                progress.gains.empty() ? env_.clock.now() : progress.gains.front().date,
                shown > 1 ? shown - 1 : 0,
            });
        }
        // Cleared whether or not a tree was added, so the legacy count is never used twice.
        progress.legacyIteration.reset();
    });
}

void Store::repairSelectedList() {
    // In the starred view the selection is left as it is; with no lists there is nothing to pick.
    if (prefs.get().starredView || lists.get().empty()) return;
    const auto& selected = prefs.get().selectedListID;
    const bool known = selected && std::any_of(lists.get().begin(), lists.get().end(),
                                               [&](const TaskList& list) { return list.id == *selected; });
    // An unset or unknown selection falls back to the first list.
    if (!known) prefs.update([this](Prefs& p) { p.selectedListID = lists.get().front().id; });
}

void Store::writePrefs(const std::function<void(Prefs&)>& change) {
    prefs.update(change);
    syncTicker();
    scheduleSave();
}

void Store::seed(const std::function<void(Snapshot&)>& change) {
    const auto hold = changes_.hold();
    // The change sees a copy that carries the unknown members too, and adopt writes everything
    // back under one batch.
    Snapshot data{lists.get(), tasks.get(), sessions.get(), timer.get(), prefs.get(), bonsai.get()};
    data.unknown = unknown_;
    change(data);
    adopt(std::move(data));
    changed();
}

// Every operation ends here: the ticker follows the new timer state, then the debounced save.
void Store::changed() {
    syncTicker();
    scheduleSave();
}

Statistics Store::statistics() const {
    return Statistics(StatsInput{sessions.get(), tasks.get(), timer.get(), now.get(), today.get(),
                                 liveFocus(timer.get(), now.get())},
                      env_.calendar);
}

} // namespace vesk
