// The reader on every corpus document and on thousands of byte-level damages of them: nothing
// from bytes that are not JSON, and what it reads written back reads back the same.
#include "core/model/DocumentCoding.hpp"
#include "core/model/DocumentRepairs.hpp"
#include "core/model/IsoDate.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace vesk {
namespace {

const Date now = dateFromUnixSeconds(1'773'057'600);

// Escapes, surrogate pairs, raw UTF-8, a byte order mark and numbers at the edges of their kinds.
const std::string oddDocument =
    "\xEF\xBB\xBF{\"lists\": [{\"id\": \"0F8E2C4A-1B3D-4E5F-A6B7-C8D9E0F1A2B3\", \"name\": \"caf\xC3\xA9 "
    "\\u00e9\\ud83c\\udf33\\/\\\"\\\\\\b\\f\\n\\r\\t\\u0000\"}],\r\n"
    "\"tasks\": [{\"title\": \"t\", \"order\": -0, \"n\\u0061me\": [1e5, {\"x\": [[], {}]}, true, false],"
    " \"createdAt\": \"2026-03-01T08:30:00Z\"}, {\"order\": 1.5E-3, \"starred\": null}, {\"order\": 1e-400},"
    " {\"order\": 18446744073709551616}, {\"order\": -9223372036854775809}, {\"order\": 5e-324}],\n"
    "\"sessions\":[],\"timer\":{\"accumulated\":-0.0},\"prefs\":{\"focusMinutes\":-9223372036854775808},"
    "\"bonsai\":{\"seed\":18446744073709551615,\"garden\":[],\"pending\":-0}, \"extra\": null}";

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// JSON as any parser takes it, refusing what nests too deep; a NUL byte ends the text for nlohmann
// alone, so bytes holding one are left out.
bool isJson(const std::string& bytes) {
    std::size_t depth = 0;
    const auto bounded = [&](int level, nlohmann::json::parse_event_t event, const nlohmann::json&) {
        const bool starts = event == nlohmann::json::parse_event_t::object_start ||
                            event == nlohmann::json::parse_event_t::array_start;
        if (starts) depth = std::max(depth, static_cast<std::size_t>(level) + 1);
        return true;
    };
    const auto tree = nlohmann::json::parse(bytes, bounded, /*allow_exceptions=*/false);
    return !tree.is_discarded() && depth <= maximumNesting;
}

std::vector<std::string> damaged(const std::string& bytes) {
    std::vector<std::string> damages;
    const std::string replacements = std::string("\"\\0-.e,:}] \x80\xC3\xFF", 14) + '\0';
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        damages.push_back(bytes.substr(0, at));
        damages.push_back(bytes.substr(0, at) + bytes.substr(at + 1));
        for (const char replacement : replacements) {
            std::string changed = bytes;
            changed[at] = replacement;
            damages.push_back(changed);
        }
    }
    return damages;
}

// A large document is read in two passes, the elements of its top-level arrays in runs of any
// length: it reads as the whole reading does, with the same notes and the same ids, and stops
// where that stops.
void expectSameInParts(const std::string& bytes, const std::optional<Snapshot>& whole,
                       const DecodeFailure& wholeFailure, std::size_t runBytes) {
    DecodeFailure failure;
    const auto inParts = decodeSnapshot(bytes, now, &failure, {.inPartsFrom = 0, .runBytes = runBytes});
    ASSERT_EQ(inParts.has_value(), whole.has_value()) << bytes;
    if (whole) {
        EXPECT_EQ(encodeSnapshot(*inParts), encodeSnapshot(*whole)) << bytes;
        EXPECT_EQ(inParts->repairs, whole->repairs) << bytes;
        EXPECT_EQ(inParts->keysGivenTwice, whole->keysGivenTwice) << bytes;
        EXPECT_EQ(inParts->undatedTasks, whole->undatedTasks) << bytes;
    } else {
        EXPECT_EQ(failure.offset, wholeFailure.offset) << bytes;
    }
}

// The same, each element its own run and in runs of several, and for the merge's reading.
void expectSameReadingInParts(const std::string& bytes) {
    DecodeFailure failure;
    const auto whole = decodeSnapshot(bytes, now, &failure);
    for (const std::size_t runBytes : {1, 40})
        expectSameInParts(bytes, whole, failure, runBytes);
    const auto edit = decodeListsAndTasks(bytes, now);
    const auto editInParts = decodeListsAndTasks(bytes, now, {.inPartsFrom = 0, .runBytes = 1});
    ASSERT_EQ(editInParts.has_value(), edit.has_value()) << bytes;
    if (edit) {
        EXPECT_EQ(editInParts->lists, edit->lists) << bytes;
        EXPECT_EQ(editInParts->tasks, edit->tasks) << bytes;
        EXPECT_EQ(editInParts->unknown, edit->unknown) << bytes;
    }
}

// The odd document and every corpus document, each a test of its own so that their damages are
// read side by side.
std::vector<std::filesystem::path> corpus() {
    std::vector<std::filesystem::path> documents = {"odd"};
    for (const char* target : {"fuzz_snapshot", "fuzz_merge"})
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VESK_SOURCE_DIR) /
                                                                     "tests/fuzz/corpus" / target))
            documents.push_back(entry.path());
    return documents;
}

class DocumentDamagesTest : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(DocumentDamagesTest, RefusesWhatIsNotJsonOnTheCorpusAndItsDamages) {
    const std::string document = GetParam() == "odd" ? oddDocument : fileBytes(GetParam());
    ASSERT_TRUE(GetParam() != "odd" || decodeSnapshot(oddDocument, now));
    expectSameReadingInParts(document);
    for (const std::string& bytes : damaged(document)) {
        if (bytes.find('\0') != std::string::npos) continue;
        DecodeFailure failure;
        const auto snapshot = decodeSnapshot(bytes, now, &failure);
        expectSameInParts(bytes, snapshot, failure, bytes.size() % 40 + 1);
        if (!isJson(bytes)) {
            EXPECT_FALSE(snapshot) << bytes;
            EXPECT_FALSE(decodeListsAndTasks(bytes, now)) << bytes;
        } else if (snapshot) {
            const auto back = decodeSnapshot(encodeSnapshot(*snapshot), now);
            ASSERT_TRUE(back) << bytes;
            EXPECT_EQ(encodeSnapshot(*back), encodeSnapshot(*snapshot)) << bytes;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, DocumentDamagesTest, testing::ValuesIn(corpus()), [](const auto& info) {
    std::string name = (info.param.parent_path().filename() / info.param.stem()).string();
    std::ranges::replace_if(
        name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

// The tree keeps the last of two equal keys, even over a value that breaks a rule; decoding
// gives its reading, with the ids its tasks' places give.
TEST(DocumentReaderTest, AKeyGivenTwiceIsReadAsATreeReadsIt) {
    const std::string rest =
        R"("lists": [], "sessions": [], "timer": {}, "prefs": {}, "tasks": [{"title": "kept"}])";
    const std::string bytes = R"({"tasks": [{"title": "first"}], )" + rest + "}";
    const auto snapshot = decodeSnapshot(bytes, now);
    ASSERT_TRUE(snapshot);
    expectSameReadingInParts(bytes);
    EXPECT_EQ(snapshot->tasks.at(0).title, "kept");
    EXPECT_EQ(snapshot->tasks.at(0).id, decodeSnapshot("{" + rest + "}", now)->tasks.at(0).id);
    EXPECT_EQ(snapshot->keysGivenTwice, std::vector<std::string>{"tasks"});

    const std::string twice =
        R"({"tasks": [{"due": "soon"}], "tasks": [{"title": "a"}, {"title": "b", "title": null}]})";
    const auto edit = decodeListsAndTasks(twice, now);
    ASSERT_TRUE(edit && edit->tasks);
    EXPECT_EQ(edit->tasks->at(1).title, "");
}

// A task read without an id is named by the document's revision and its place: an editor's
// buffer written back, with a title changed or a task added at the end, names each task as
// before. A made id is never one the document holds, of a list or of a task.
TEST(DocumentReaderTest, TasksReadWithoutAnIdAreNamedByTheirPlace) {
    const auto read = [](const std::string& tasks, const std::string& lists = "",
                         const std::string& revision = "") {
        const std::string bytes = R"({"sessions": [], "timer": {}, "prefs": {}, "lists": [)" + lists +
                                  R"(], "tasks": [)" + tasks + "]" + revision + "}";
        expectSameReadingInParts(bytes);
        const auto snapshot = decodeSnapshot(bytes, now);
        EXPECT_EQ(decodeListsAndTasks(bytes, now)->tasks, snapshot->tasks);
        return *snapshot;
    };
    const auto ids = [](const Snapshot& snapshot) {
        std::vector<UUID> found;
        for (const TaskItem& task : snapshot.tasks)
            found.push_back(task.id);
        return found;
    };
    const Snapshot handWritten = read(R"({"title": "a"}, {"title": "b"}, {"title": "c"})");
    const std::vector<UUID> named = ids(handWritten);
    EXPECT_EQ(handWritten.idsDerived, 3u);
    EXPECT_EQ(std::set<UUID>(named.begin(), named.end()).size(), 3u);
    const std::vector<UUID> written =
        ids(read(R"({"title": "a"}, {"title": "B"}, {"title": "c"}, {"title": "d"})"));
    EXPECT_EQ(std::vector<UUID>(written.begin(), written.begin() + 3), named);
    const std::string revision = R"(, "revision": "0123456789abcdef0123456789abcdef")";
    const std::vector<UUID> revised = ids(read(R"({"title": "a"})", "", revision));
    EXPECT_NE(revised[0], named[0]);
    EXPECT_EQ(ids(read(R"({"title": "A"})", "", revision)), revised);

    // The ids the first and last would be given are held already, by another task and by a list.
    const Snapshot taken =
        read(R"({"title": "a"}, {"title": "b", "id": ")" + named[0].uuidString() + R"("}, {"title": "c"})",
             R"({"id": ")" + named[2].uuidString() + R"(", "name": "Inbox"})");
    EXPECT_EQ(taken.idsDerived, 2u);
    const std::vector<UUID> all = ids(taken);
    EXPECT_EQ(std::set<UUID>(all.begin(), all.end()).size(), 3u);
    EXPECT_NE(all[2], named[2]);

    // The creation date is the one default that differs from one reading to the next: the tasks
    // that took it are noted.
    EXPECT_EQ(handWritten.undatedTasks, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(handWritten.tasks[1].createdAt, now);
    EXPECT_EQ(read(R"({"createdAt": "2026-03-01T08:30:00Z"}, {})").undatedTasks, std::vector<std::size_t>{1});
}

// Members this program does not know keep their text, every digit and escape, at any depth, with
// only the white space between their tokens gone. A key given twice inside one is said by its
// path; the last value counts, in the place of the first.
TEST(DocumentReaderTest, MembersThisProgramDoesNotKnowKeepTheirText) {
    const std::string bytes = R"({"lists": [], "sessions": [], "timer": {}, "prefs": {},
        "big": 123456789012345678901234567890,
        "tasks": [{"title": "t", "meta": {"n": 1.0, "e": -1E+5, "s": "caf\u00e9 \/ \"q\"",
                                          "deep": [ {"a": 1, "b": [ 1, 2 ], "a": 2} ], "x": 1, "x": {"y": 0} }}],
        "z": {"k": 1, "k": 2}})";
    const auto snapshot = decodeSnapshot(bytes, now);
    ASSERT_TRUE(snapshot);
    expectSameReadingInParts(bytes);
    EXPECT_EQ(snapshot->unknown.at("big"), "123456789012345678901234567890");
    const std::string meta =
        R"({"n":1.0,"e":-1E+5,"s":"caf\u00e9 \/ \"q\"","deep":[{"a":2,"b":[1,2]}],"x":{"y":0}})";
    EXPECT_EQ(snapshot->tasks.at(0).unknown.at("meta"), meta);
    EXPECT_EQ(snapshot->unknown.at("z"), R"({"k":2})");
    EXPECT_EQ(snapshot->keysGivenTwice, (std::vector<std::string>{"meta.deep[0].a", "meta.x", "z.k"}));

    const std::string written = encodeSnapshot(*snapshot);
    EXPECT_NE(written.find("\n  \"big\": 123456789012345678901234567890,\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\"meta\": " + meta + ",\n"), std::string::npos) << written;
    const auto again = decodeSnapshot(written, now);
    EXPECT_EQ(again->tasks, snapshot->tasks);
    EXPECT_TRUE(again->keysGivenTwice.empty());
}

// The saved state a document names has one form, 32 lower-case hex digits; any other value names
// none, is never kept, and costs nothing of the document. It is written where its key sorts, and
// only when there is one.
TEST(DocumentReaderTest, TheRevisionIsItsOneFormOrNothing) {
    const std::string rest = R"("lists": [], "tasks": [], "sessions": [], "timer": {}, "prefs": {})";
    const std::string revision = "0123456789abcdef0123456789abcdef";
    const auto named = decodeSnapshot(
        "{" + rest + R"(, "revision": ")" + revision + R"(", "mergedFrom": ")" + revision + "\"}", now);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->revision, revision);
    EXPECT_EQ(named->mergedFrom, revision);
    EXPECT_TRUE(named->unknown.empty());
    EXPECT_EQ(decodeListsAndTasks(R"({"revision": ")" + revision + "\"}", now)->revision, revision);
    const std::string others[] = {"null",
                                  "7",
                                  "[\"r\"]",
                                  "{\"r\": 1}",
                                  "true",
                                  "\"r-7\"",
                                  "\"0123456789ABCDEF0123456789ABCDEF\"",
                                  "\"" + revision + "0\"",
                                  "\"" + revision.substr(1) + "\"",
                                  "\"" + revision.substr(2) + "\\u0000\"",
                                  "\"" + revision.substr(2) + "\\\"\"",
                                  "\"" + revision.substr(2) + "\\n\"",
                                  "\"" + std::string(10 << 20, 'a') + "\""};
    for (const std::string& other : others) {
        const auto snapshot =
            decodeSnapshot("{" + rest + ", \"revision\": " + other + ", \"mergedFrom\": " + other + "}", now);
        ASSERT_TRUE(snapshot) << other.substr(0, 40);
        EXPECT_EQ(snapshot->revision, "") << other.substr(0, 40);
        EXPECT_EQ(snapshot->mergedFrom, "") << other.substr(0, 40);
        EXPECT_TRUE(snapshot->unknown.empty()) << other.substr(0, 40);
        EXPECT_EQ(encodeSnapshot(*snapshot).find("revision"), std::string::npos);
    }
    EXPECT_FALSE(decodeSnapshot("{" + rest + R"(, "revision": [1 2]})", now));
    EXPECT_FALSE(decodeSnapshot("{" + rest + ", \"revision\": \"a\nb\"}", now)); // a raw control character

    const std::string bytes = encodeSnapshot(*named);
    EXPECT_LT(bytes.find("\"prefs\""), bytes.find("\"revision\": \"" + revision));
    EXPECT_LT(bytes.find("\"revision\""), bytes.find("\"sessions\""));
    EXPECT_EQ(decodeSnapshot(bytes, now)->revision, revision);
    EXPECT_EQ(encodeSnapshot(Snapshot{}).find("revision"), std::string::npos);
}

// A date beyond what the clock holds reads as the nearer end of its span, and is written back
// as it was written for as long as it is not changed.
TEST(DocumentReaderTest, DatesTheClockCannotHoldAreWrittenBackAsWritten) {
    const std::string bytes = R"({"lists": [], "sessions": [{"id": "0F8E2C4A-1B3D-4E5F-A6B7-C8D9E0F1A2B3",
        "mode": "pomodoro", "start": "0001-01-01T00:00:00Z", "duration": 60, "fullPomodoro": true}],
        "tasks": [{"due": "1500-06-01T12:00:00Z", "createdAt": "9999-12-31T23:59:59Z", "title": "old"}],
        "timer": {"runningSince": "3000-01-01T00:00:00Z"}, "prefs": {}})";
    auto snapshot = decodeSnapshot(bytes, now);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->tasks[0].due, IsoDate::earliest);
    EXPECT_EQ(snapshot->tasks[0].createdAt, IsoDate::latest);
    std::string written = encodeSnapshot(*snapshot);
    for (const char* date :
         {"\"due\": \"1500-06-01T12:00:00Z\"", "\"createdAt\": \"9999-12-31T23:59:59Z\"",
          "\"start\": \"0001-01-01T00:00:00Z\"", "\"runningSince\": \"3000-01-01T00:00:00Z\""})
        EXPECT_NE(written.find(date), std::string::npos) << date << written;
    EXPECT_EQ(encodeSnapshot(*decodeSnapshot(written, now)), written);

    snapshot->tasks[0].due = now;
    snapshot->tasks[0].createdAt = now;
    snapshot->timer.runningSince.reset();
    written = encodeSnapshot(*snapshot);
    EXPECT_EQ(written.find("1500-"), std::string::npos);
    EXPECT_EQ(written.find("9999-"), std::string::npos);
    EXPECT_EQ(written.find("3000-"), std::string::npos);
    EXPECT_EQ(written.find("runningSince"), std::string::npos);
    EXPECT_TRUE(decodeSnapshot(written, now));
}

// Numbers that fit their type and make no sense are repaired as they are read, each with a note;
// a sound document reads with none.
TEST(DocumentReaderTest, SenselessNumbersAreRepairedWithANote) {
    const std::string bytes =
        R"({"lists": [], "tasks": [], "sessions": [{"id": "0F8E2C4A-1B3D-4E5F-A6B7-C8D9E0F1A2B3",
        "mode": "stopwatch", "start": "2026-03-01T08:30:00Z", "duration": -5000000000, "fullPomodoro": false}],
        "timer": {"accumulated": 1e300}, "prefs": {"focusMinutes": -3, "breakMinutes": 100000},
        "bonsai": {"gains": [{"date": "2026-03-01T08:30:00Z", "amount": -7, "reason": "created"}],
                   "garden": [{"id": "3C4D5E6F-7A8B-4C9D-8E0F-1A2B3C4D5E6F", "seed": 42,
                               "plantedAt": "2026-03-01T08:00:00Z", "cubesGrown": 1000000000000000000}],
                   "pending": -1, "seedlingsPlanted": -2, "iteration": -40}})";
    const auto snapshot = decodeSnapshot(bytes, now);
    ASSERT_TRUE(snapshot);
    expectSameReadingInParts(bytes);
    EXPECT_EQ(snapshot->sessions[0].duration, 0);
    EXPECT_EQ(snapshot->timer.accumulated, longestRunSeconds);
    EXPECT_EQ(snapshot->prefs.focusMinutes, 25);
    EXPECT_EQ(snapshot->prefs.breakMinutes, 5);
    const BonsaiProgress& bonsai = *snapshot->bonsai;
    EXPECT_EQ(bonsai.gains[0].amount, 0);
    EXPECT_EQ(bonsai.garden[0].cubesGrown, mostCubes);
    EXPECT_EQ(bonsai.pending, 0);
    EXPECT_EQ(bonsai.seedlingsPlanted, 0);
    EXPECT_EQ(bonsai.legacyIteration, 0);
    ASSERT_EQ(snapshot->repairs.size(), 9u);
    EXPECT_EQ(snapshot->repairs[0], "a focus session of -5000000000 s, read as 0 s");
    EXPECT_EQ(snapshot->repairs[2], "a focus length of -3 min, read as 25 min");

    const std::string sound = encodeSnapshot(*snapshot);
    EXPECT_TRUE(decodeSnapshot(sound, now)->repairs.empty());
}

// Where a document stops decoding is where its bytes first break a rule, also past a byte order
// mark and in bytes that had to be copied first.
TEST(DocumentReaderTest, SaysWhereADocumentStopsDecoding) {
    const std::string broken =
        "{\"lists\": [{\"id\": \"0F8E2C4A-1B3D-4E5F-A6B7-C8D9E0F1A2B3\",\n \"name\": 7}]}";
    for (const std::string& bytes : {broken, "\xEF\xBB\xBF" + broken}) {
        DecodeFailure failure;
        EXPECT_FALSE(decodeSnapshot(std::string_view(bytes), now, &failure));
        EXPECT_EQ(describe(failure, bytes), "line 2, column 10: \"name\": expected a string");
    }
    DecodeFailure failure;
    EXPECT_FALSE(decodeSnapshot(std::string_view("{\"lists\": ["), now, &failure));
    EXPECT_EQ(describe(failure, "{\"lists\": ["), "line 1, column 12: the document ends early");
    // A whole document without a key it needs says which, where its object starts.
    const std::string_view lacking = R"({"lists": [], "tasks": [{"title": "a"}]})";
    EXPECT_FALSE(decodeSnapshot(lacking, now, &failure));
    EXPECT_EQ(describe(failure, lacking), "line 1, column 1: the key \"sessions\" is missing");
    const std::string_view listWithoutName = R"({"lists": [{"id": "0F8E2C4A-1B3D-4E5F-A6B7-C8D9E0F1A2B3"}]})";
    EXPECT_FALSE(decodeSnapshot(listWithoutName, now, &failure));
    EXPECT_EQ(describe(failure, listWithoutName), "line 1, column 12: the key \"name\" is missing");
}

} // namespace
} // namespace vesk
