#pragma once

#include "core/model/DocumentCoding.hpp"
#include "core/model/Snapshot.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace vesk {

// What a reader needs for the defaults that are not constants.
struct ReadContext {
    Date now;
};

// The default of an id that a task is read without: one made from the document's revision and
// the task's place in its array, once the whole document has read, so that the same text read
// again gives the same ids: an editor that writes its buffer back, or writes it twice, names the
// tasks as Vesk named them.
struct DerivedID {};

// The default of a task's creation date: the reading's `now`, the one default that differs from
// one reading of the same text to the next. The reading notes which tasks took it
// (Snapshot::undatedTasks), so that a merge can give them the date already held.
struct ReadingInstant {
    Date operator()(const ReadContext& context) const { return context.now; }
};

// A saved state's name (a revision): 32 lower-case hex digits, the one form Vesk writes. Any
// other value reads as missing, so that it is never carried into a later save, and a missing
// one is not written.
struct StateName {
    std::string operator()(const ReadContext&) const { return {}; }
    static bool holds(std::string_view text) {
        return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
                   return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
               });
    }
};

// The keys of every persisted type, listed once for reading and writing. `visit` hands each
// field to `fields` in declared order:
//   required(key, field)            the key must be there (not null);
//   lenient(key, field)             a missing or null key keeps the field's default;
//   lenient(key, field, fallback)   ... or takes fallback(ReadContext) when the default is not
//                                   a constant. Fields read earlier are already in place.
// Optional fields are written only when set.
template <class Model> struct DocumentLayout;

template <class Model>
concept LaidOut = requires {
    sizeof(DocumentLayout<Model>);
};

template <> struct DocumentLayout<TaskList> {
    template <class Fields, class Self> static constexpr void visit(Fields& fields, Self& list) {
        fields.required("id", list.id);
        fields.required("name", list.name);
    }
};

template <> struct DocumentLayout<TaskItem> {
    template <class Fields, class Self> static constexpr void visit(Fields& fields, Self& task) {
        fields.lenient("id", task.id, DerivedID{});
        fields.lenient("listID", task.listID, [](const ReadContext&) { return UUID::unknown; });
        fields.lenient("parentID", task.parentID);
        fields.lenient("title", task.title);
        fields.lenient("notes", task.notes);
        fields.lenient("due", task.due);
        fields.lenient("starred", task.starred);
        fields.lenient("completedAt", task.completedAt);
        fields.lenient("createdAt", task.createdAt, ReadingInstant{});
        fields.lenient("order", task.order,
                       [](const ReadContext&) { return std::numeric_limits<double>::quiet_NaN(); });
        fields.lenient("rewarded", task.rewarded);
    }
};

template <> struct DocumentLayout<FocusSession> {
    template <class Fields, class Self> static constexpr void visit(Fields& fields, Self& session) {
        fields.required("id", session.id);
        fields.lenient("taskID", session.taskID);
        fields.lenient("taskTitle", session.taskTitle);
        fields.required("mode", session.mode);
        fields.required("start", session.start);
        fields.required("duration", session.duration);
        fields.required("fullPomodoro", session.fullPomodoro);
    }
};

template <> struct DocumentLayout<TimerState> {
    template <class Fields, class Self> static constexpr void visit(Fields& fields, Self& timer) {
        fields.lenient("mode", timer.mode);
        fields.lenient("phase", timer.phase);
        fields.lenient("taskID", timer.taskID);
        fields.lenient("accumulated", timer.accumulated);
        fields.lenient("runningSince", timer.runningSince);
        fields.lenient("segmentStart", timer.segmentStart);
    }
};

template <> struct DocumentLayout<Prefs> {
    template <class Fields, class Self> static constexpr void visit(Fields& fields, Self& prefs) {
        fields.lenient("focusMinutes", prefs.focusMinutes);
        fields.lenient("breakMinutes", prefs.breakMinutes);
        fields.lenient("autoStartBreak", prefs.autoStartBreak);
        fields.lenient("sound", prefs.sound);
        fields.lenient("selectedListID", prefs.selectedListID);
        fields.lenient("starredView", prefs.starredView);
        fields.lenient("sortByDate", prefs.sortByDate);
        fields.lenient("growthReveal", prefs.growthReveal);
        fields.lenient("onboarded", prefs.onboarded);
    }
};

template <> struct DocumentLayout<BonsaiGain> {
    template <class Fields, class Self> static constexpr void visit(Fields& fields, Self& gain) {
        fields.required("date", gain.date);
        fields.required("amount", gain.amount);
        fields.required("reason", gain.reason);
    }
};

template <> struct DocumentLayout<GardenTree> {
    template <class Fields, class Self> static constexpr void visit(Fields& fields, Self& tree) {
        fields.required("id", tree.id);
        fields.required("seed", tree.seed);
        fields.required("plantedAt", tree.plantedAt);
        fields.required("cubesGrown", tree.cubesGrown);
    }
};

template <> struct DocumentLayout<BonsaiProgress> {
    template <class Fields, class Self> static constexpr void visit(Fields& fields, Self& bonsai) {
        fields.lenient("seed", bonsai.seed);
        fields.lenient("gains", bonsai.gains);
        fields.lenient("garden", bonsai.garden);
        // The first tree is free, so a garden of n trees has had n - 1 seedlings planted.
        fields.lenient("seedlingsPlanted", bonsai.seedlingsPlanted, [&bonsai](const ReadContext&) {
            return std::max<std::int64_t>(static_cast<std::int64_t>(bonsai.garden.size()) - 1, 0);
        });
        fields.lenient("pending", bonsai.pending);
        fields.lenient("iteration", bonsai.legacyIteration);
    }
};

template <> struct DocumentLayout<Snapshot> {
    template <class Fields, class Self> static constexpr void visit(Fields& fields, Self& snapshot) {
        fields.required("lists", snapshot.lists);
        fields.required("tasks", snapshot.tasks);
        fields.required("sessions", snapshot.sessions);
        fields.required("timer", snapshot.timer);
        fields.required("prefs", snapshot.prefs);
        fields.lenient("bonsai", snapshot.bonsai);
        // The saved state the document is, which another program's edit carries back, and the
        // other Vesk's state it last took in.
        fields.lenient("revision", snapshot.revision, StateName{});
        fields.lenient("mergedFrom", snapshot.mergedFrom, StateName{});
    }
};

template <> struct DocumentLayout<ListsAndTasks> {
    template <class Fields, class Self> static constexpr void visit(Fields& fields, Self& edit) {
        fields.lenient("lists", edit.lists);
        fields.lenient("tasks", edit.tasks);
        fields.lenient("revision", edit.revision, StateName{});
        fields.lenient("mergedFrom", edit.mergedFrom, StateName{});
    }
};

// What a layout asks of a field with no fallback: that its key be there, or nothing.
struct Required {};
struct Lenient {};

template <class Each> struct LayoutWalk {
    Each& each;
    template <class T> void required(const char* key, T& field) { each(key, field, Required{}); }
    template <class T> void lenient(const char* key, T& field) { each(key, field, Lenient{}); }
    template <class T, class Fallback> void lenient(const char* key, T& field, Fallback fallback) {
        each(key, field, fallback);
    }
};

// Hands `each(key, field, rule)` every field of a Model's layout in its order, the rule being
// Required, Lenient or the fallback.
template <class Model, class Each> constexpr void walkLayout(Model& value, Each&& each) {
    LayoutWalk<std::remove_reference_t<Each>> walk{each};
    DocumentLayout<std::remove_const_t<Model>>::visit(walk, value);
}

// The keys of a Model's layout in sorted order, the order the writer writes them, each with the
// place of its field in the layout.
template <class Model> const std::vector<std::pair<std::string_view, std::size_t>>& layoutKeys() {
    static const auto keys = [] {
        std::vector<std::pair<std::string_view, std::size_t>> sorted;
        Model model{};
        walkLayout(model, [&](const char* key, auto&, auto) { sorted.emplace_back(key, sorted.size()); });
        std::ranges::sort(sorted);
        return sorted;
    }();
    return keys;
}

// Whether a key of a Model's object is one this program knows: one of its layout's, or, for
// the lists and tasks of a document, any key of the whole document.
template <class Model> bool knowsKey(std::string_view key) {
    const auto& known =
        layoutKeys<std::conditional_t<std::is_same_v<Model, ListsAndTasks>, Snapshot, Model>>();
    return std::ranges::find(known, key, &std::pair<std::string_view, std::size_t>::first) != known.end();
}

} // namespace vesk
