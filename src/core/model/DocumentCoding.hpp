#pragma once

#include "core/model/Snapshot.hpp"
#include "core/runtime/Result.hpp"
#include "core/time/Date.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// The bytes of data.json, written straight from the models with no tree in between: every field
// under its key, optional fields only when set, dates in the document's form and never a number
// that is not finite. The form is nlohmann's pretty print, byte for byte: keys sorted, two spaces
// of indent per level, its shortest round-trip numbers. The same snapshot always gives the same
// bytes. Invalid UTF-8 in a text is written as U+FFFD, so that a bad title can never make saving fail.
std::string encodeSnapshot(const Snapshot& snapshot);
// Where a document's own revision stands in the bytes written: its member from the comma before
// it to the end of its value, and its text.
struct RevisionPlace {
    std::size_t memberBegin = 0;
    std::size_t textBegin = 0;
    std::size_t textEnd = 0;
    std::size_t memberEnd = 0;

    bool operator==(const RevisionPlace&) const = default;
};
// `revision`, when given, is set to where the revision was written (left alone without one).
std::string encodeSnapshot(const SnapshotParts& parts, RevisionPlace* revision = nullptr);

// How deep arrays and objects may nest in a document, the document itself counting as one: a
// deeper one is refused as one that does not decode. No document of this program comes near it,
// and a value nested without end would take the stack of whatever walks it.
inline constexpr std::size_t maximumNesting = 512;

// Why a document stopped decoding, and where.
struct DecodeFailure : Failure {
    std::size_t offset = 0; // bytes from the start
};

// Where and why, as a person reads it: "line 3, column 14: expected a string".
std::string describe(const DecodeFailure& failure, std::string_view bytes);

// The bytes of a document to decode. Bytes that a string holds with readSpareBytes of room after
// them (as FileSystem reads them) are read in place; others are copied first.
class DocumentBytes {
  public:
    DocumentBytes(std::string_view bytes) : text_(bytes) {}
    DocumentBytes(const char* bytes) : text_(bytes) {}
    DocumentBytes(const std::string& bytes) : text_(bytes), room_(bytes.capacity() - bytes.size()) {}

    std::string_view text() const { return text_; }
    std::size_t room() const { return room_; }

  private:
    std::string_view text_;
    std::size_t room_ = 0;
};

// From what size a document is read in two passes, so that the parser's index of it never stands
// beside the whole model, and in runs of how many bytes the second pass reads the elements of its
// top-level arrays. Either way reads the same.
struct ReadingSizes {
    std::size_t inPartsFrom = std::size_t{16} << 20;
    std::size_t runBytes = std::size_t{64} << 10;
};

// Reads a whole document, all or nothing: a missing required key, a wrongly typed value or a
// value that does not parse anywhere gives nothing. Counts must be JSON integers that fit in
// 64 bits (seeds: 0 to 2^64 - 1); a fraction, an exponent form or a number beyond the range
// is a wrongly typed value. Numbers that fit and make no sense are repaired, each with a note in
// the snapshot's `repairs` (DocumentRepairs.hpp); the reading reports nothing itself. `now` is
// the creation date of a task read without one. A task read without an id gets one made from
// the document's revision and the task's place among the tasks, never one the document holds:
// the same text always reads with the same ids. Members this program does not know are kept as
// written, but for the white space between their tokens and the earlier value of a key given
// twice. Where a document that does not decode stopped goes to `failure`, when given.
std::optional<Snapshot> decodeSnapshot(const DocumentBytes& bytes, Date now, DecodeFailure* failure = nullptr,
                                       ReadingSizes sizes = {});

// The lists and tasks of a document, read with the same element rules and ignoring every
// other key. Each is nothing when its key is missing or null, and may be an empty array.
struct ListsAndTasks {
    std::optional<std::vector<TaskList>> lists;
    std::optional<std::vector<TaskItem>> tasks;
    // The document's own members that a Snapshot does not know either.
    UnknownMembers unknown{};
    std::string revision{};
    std::string mergedFrom{};
    std::vector<std::string> keysGivenTwice{};
    std::size_t idsDerived = 0;
    std::vector<std::size_t> undatedTasks{};
};

std::optional<ListsAndTasks> decodeListsAndTasks(const DocumentBytes& bytes, Date now,
                                                 ReadingSizes sizes = {});

} // namespace vesk
