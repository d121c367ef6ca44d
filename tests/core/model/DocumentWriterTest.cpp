// The streaming writer against the tree the program used to dump: the same bytes, so that a
// file written by either reads the same and an unchanged store rewrites it identically.
#include "core/model/DocumentCoding.hpp"
#include "support/FakeRandom.hpp"
#include "support/TreeDocumentWriter.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>

namespace vesk {
namespace {

// A fixed instant, used as the decoder's "now" and as the base for creation times, so both
// encoders get the same input on every run.
const Date now = dateFromUnixSeconds(1'773'057'600);

// Reads in binary so the bytes reach the decoder with no newline translation.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Compares the streaming encoder's output with the tree-based one's, byte for byte; `what` names
// the case that differs.
void expectSameBytes(const Snapshot& snapshot, const std::string& what) {
    EXPECT_EQ(encodeSnapshot(snapshot), test::encodeThroughTree(snapshot)) << what;
}

// Each corpus file of both fuzz targets is tried as a full snapshot first, then as a merge edit; a
// file that decodes as neither is skipped.
TEST(DocumentWriterTest, EveryCorpusDocumentIsWrittenAsTheTreeDumpedIt) {
    int documents = 0;
    for (const char* target : {"fuzz_snapshot", "fuzz_merge"}) {
        const auto folder = std::filesystem::path(VESK_SOURCE_DIR) / "tests/fuzz/corpus" / target;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string bytes = fileBytes(entry.path());
            auto snapshot = decodeSnapshot(bytes, now);
            // The edits of the merge corpus hold lists and tasks only.
            if (const auto edit = decodeListsAndTasks(bytes, now); !snapshot && edit)
                snapshot = Snapshot{edit->lists.value_or(std::vector<TaskList>{}),
                                    edit->tasks.value_or(std::vector<TaskItem>{})};
            // Undecodable corpus files are not counted, so they cannot fail the comparison.
            if (!snapshot) continue;
            expectSameBytes(*snapshot, entry.path().string());
            ++documents;
        }
    }
    // Keeps the test from passing with nothing compared if the corpus folder is empty or has
    // moved.
    EXPECT_GE(documents, 6);
}

TEST(DocumentWriterTest, OddTextsNumbersAndEmptyPartsAreWrittenAsTheTreeDumpedThem) {
    test::FakeRandom random;
    Snapshot snapshot;
    const UUID list = UUID::random(random);
    snapshot.lists.push_back({list, "Inbox"});
    // The texts cover an empty string, JSON escapes, control characters, an embedded NUL, valid
    // multi-byte UTF-8 and broken UTF-8 byte sequences.
    const std::vector<std::string> texts = {
        "",
        "plain",
        "quote \" backslash \\ slash /",
        "controls \x01\x08\t\n\x0B\x0C\r\x1F\x7F end",
        std::string("nul \0 inside", 12),
        "caf\xC3\xA9 \xE2\x80\xA8 \xF0\x9F\x8C\xB3",
        "\xFF\xFE stray",
        "\xC3(",
        "\xE2\x82",
        "\xED\xA0\x80 surrogate",
        "\xC0\xAF overlong",
        "\xF4\x90\x80\x80 too high",
        "\xF0\x9F\x8C",
    };
    // Signed zeros, tiny and huge magnitudes, integers with more digits than a double holds, the
    // largest double, NaN and infinity; JSON has no literal for the last two.
    const std::vector<double> numbers = {0.0,
                                         -0.0,
                                         1.0,
                                         0.1,
                                         -2.5,
                                         1e-7,
                                         1e-300,
                                         5e-324,
                                         1e15,
                                         1e16,
                                         1e21,
                                         123456789012345678.0,
                                         -123456789.123456789,
                                         std::numeric_limits<double>::max(),
                                         std::numeric_limits<double>::quiet_NaN(),
                                         std::numeric_limits<double>::infinity()};
    // Runs as many times as the longer list has entries (16 numbers against 13 texts), so every
    // text and every number is used; the modulo wraps the shorter list.
    for (std::size_t i = 0; i < std::max(texts.size(), numbers.size()); ++i) {
        // Notes are offset by 3 from the title, so the two fields of a task usually differ.
        TaskItem task{.id = UUID::random(random),
                      .listID = list,
                      .title = texts[i % texts.size()],
                      .notes = texts[(i + 3) % texts.size()],
                      .createdAt = now + std::chrono::seconds(i),
                      .order = numbers[i % numbers.size()]};
        // Only odd tasks are completed, so the output has tasks both with and without a completion
        // time.
        if (i % 2) task.completedAt = now;
        // Multiples of 3 keep the default; the others get true only when i is a multiple of 4. For
        // example, i=4 gives true, i=1 gives false and i=0 keeps the default.
        if (i % 3) task.rewarded = i % 4 == 0;
        snapshot.tasks.push_back(task);
        // The duration is offset by 5 into the numbers, so NaN, infinity and the extremes also
        // show up in session durations.
        snapshot.sessions.push_back({.id = UUID::random(random),
                                     .taskTitle = texts[i % texts.size()],
                                     .mode = TimerMode::stopwatch,
                                     .start = now,
                                     .duration = numbers[(i + 5) % numbers.size()],
                                     .fullPomodoro = false});
    }
    // Negative zero and both int64 limits test the edges of the top-level fields.
    snapshot.timer.accumulated = -0.0;
    snapshot.prefs.focusMinutes = std::numeric_limits<std::int64_t>::min();
    snapshot.prefs.breakMinutes = std::numeric_limits<std::int64_t>::max();
    expectSameBytes(snapshot, "odd values");

    // Empty arrays, and a document without a ledger.
    BonsaiProgress bonsai;
    bonsai.seed = std::numeric_limits<std::uint64_t>::max();
    bonsai.legacyIteration = 0;
    // The earlier comparison ran with no bonsai set; this one adds a ledger with default, empty
    // contents and the largest uint64 seed.
    snapshot.bonsai = bonsai;
    expectSameBytes(snapshot, "a ledger with nothing in it");
    // As the store saves it, from its own fields.
    EXPECT_EQ(encodeSnapshot(SnapshotParts{snapshot.lists, snapshot.tasks, snapshot.sessions, snapshot.timer,
                                           snapshot.prefs, *snapshot.bonsai, snapshot.unknown, snapshot.revision,
                                           snapshot.mergedFrom}),
              encodeSnapshot(snapshot));
    // A default snapshot, with every part empty.
    expectSameBytes(Snapshot{}, "an empty document");
}

} // namespace
} // namespace vesk
