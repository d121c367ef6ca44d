// What taking in an outside edit of a large data file costs the main thread: the check's read
// and comparison, decoding the lists and tasks, the repairs and the bookkeeping of rewards, and
// the save that writes it back (the fake writer writes on the main thread).
#include "core/model/DocumentCoding.hpp"
#include "support/StoreTestBed.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>

namespace vesk {
namespace {

// A document of `count` tasks in three lists, every fourth a subtask of the task before it;
// with `withoutOrders` every tenth task has no order, as when added by hand.
std::string document(int count, bool withoutOrders, const std::string& firstTitle) {
    test::FakeRandom random;
    Snapshot snapshot;
    for (int i = 0; i < 3; ++i)
        snapshot.lists.push_back(TaskList{UUID::random(random), "List " + std::to_string(i)});
    for (int i = 0; i < count; ++i) {
        TaskItem item{.id = UUID::random(random),
                      .listID = snapshot.lists[static_cast<std::size_t>(i % 3)].id,
                      .title = i == 0 ? firstTitle : "Task number " + std::to_string(i),
                      .createdAt = test::VirtualClock::defaultStart(),
                      .order = static_cast<double>(i)};
        if (i % 4 == 3) {
            item.parentID = snapshot.tasks.back().id;
            item.listID = snapshot.tasks.back().listID;
        }
        if (i % 5 == 0) item.completedAt = test::VirtualClock::defaultStart();
        snapshot.tasks.push_back(std::move(item));
    }
    std::string bytes = encodeSnapshot(snapshot);
    if (!withoutOrders) return bytes;
    // The encoder always writes an order; rename every tenth key, which the reader ignores.
    int seen = 0;
    for (std::size_t at = 0; (at = bytes.find("\"order\":", at)) != std::string::npos; at += 9)
        if (seen++ % 10 == 0) bytes.replace(at, 7, "\"orderless\"");
    return bytes;
}

void BM_MergeOutsideEdit(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool withoutOrders = state.range(1) != 0;
    const std::string edits[] = {document(count, withoutOrders, "First"),
                                 document(count, withoutOrders, "Renamed")};

    test::StoreTestBed bed;
    bed.files.put(bed.path, edits[0]);
    Store& store = bed.open();

    std::size_t next = 1;
    for (auto _ : state) {
        bed.files.put(bed.path, edits[next]);
        bed.watcher.fire();
        bed.queue.advance(0.3);
        bed.queue.advance(0.4); // the save the merge scheduled
        next = 1 - next;
    }
    state.counters["tasks"] = static_cast<double>(store.tasks.get().size());
    state.counters["bytes"] = static_cast<double>(edits[0].size());
}
BENCHMARK(BM_MergeOutsideEdit)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

// An edit of the 20,000-task document that names the state it read (the revision carried back):
// another program renames one more task each time, writing from what it wrote last. With
// `conflict`, the app renamed the same task since, so the document as it stood is kept beside the
// file before the merge.
void BM_MergeEditNamingItsState(benchmark::State& state) {
    const bool conflict = state.range(0) != 0;
    test::StoreTestBed bed;
    bed.files.put(bed.path, document(20000, false, "First"));
    Store& store = bed.open();
    store.update(store.tasks.get().front().id, [](TaskItem& task) { task.title = "Saved"; });
    store.saveNow();

    std::size_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t at = 1 + round % (store.tasks.get().size() - 1);
        const TaskItem& task = store.tasks.get()[at];
        const std::string title = task.title;
        const std::string theirs = "Theirs " + std::to_string(round++);
        std::string bytes = *bed.files.contents(bed.path); // what the other program read
        if (conflict) store.update(task.id, [&](TaskItem& mine) { mine.title = "Mine " + theirs; });
        bytes.replace(bytes.find("\"" + title + "\""), title.size() + 2, "\"" + theirs + "\"");
        state.ResumeTiming();
        bed.files.put(bed.path, bytes);
        bed.watcher.fire();
        bed.queue.advance(0.3);
        state.PauseTiming();
        if (store.tasks.get()[at].title != theirs) state.SkipWithError("the edit was not taken");
        state.ResumeTiming();
        bed.queue.advance(0.4); // the save the merge scheduled
    }
    const auto files = bed.files.filesIn(bed.path.parent_path());
    state.counters["copies"] =
        static_cast<double>(std::count_if(files.begin(), files.end(), [](const auto& file) {
            return file.filename().string().find("before-merge") != std::string::npos;
        }));
}
BENCHMARK(BM_MergeEditNamingItsState)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vesk
