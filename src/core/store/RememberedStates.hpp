#pragma once

#include "core/runtime/FileWriter.hpp"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// The names a saved document carries (Snapshot::revision and mergedFrom).
struct DocumentNames {
    std::string revision;
    std::string mergedFrom;

    bool operator==(const DocumentNames&) const = default;
};

// The documents Vesk wrote or took in, by the revision each is named by, which another
// program's edit may have started from. They are kept within a byte budget, the newest last,
// so that an editor left open for a while still finds the state it read.
class RememberedStates {
  public:
    // One the store now holds, read, written or taken in whole from another Vesk: its names are
    // those its saves carry.
    void rememberHeld(DocumentNames names, FileWriter::Bytes document);
    // Another program's whole document the store took in, written from the state `revision`
    // names (empty for one that names none): what that program writes next may start from it.
    // It replaces `earlierWrite`, the same program's document it was written after, so that an
    // editor writing all day from one buffer never pushes the state it names out.
    void rememberTakenIn(std::string revision, FileWriter::Bytes document,
                         const FileWriter::Bytes& earlierWrite = nullptr);
    // The revision of the state the store last wrote or took in whole, and the last state of
    // another Vesk's it took in, which its saves name.
    const DocumentNames& held() const { return held_; }

    struct Named {
        FileWriter::Bytes bytes;
        bool held = false; // the state itself, not a document written from it
    };
    // The documents of that revision, the older first: the state Vesk held under it, then what
    // programs that carried the revision with their edits wrote and Vesk took in (an editor
    // writing twice, two scripts from one read).
    std::vector<Named> named(std::string_view revision) const;
    // A state with exactly these bytes; null when none is.
    FileWriter::Bytes holding(const std::string& bytes) const;
    // Whether a state found here is one the store held, not another program's document.
    bool heldState(const FileWriter::Bytes& state) const;
    // The last few states, the older first: what an edit that names none of them may have
    // started from, the older first so that a change the app made is never read as the edit's
    // where the edit fits both.
    std::vector<FileWriter::Bytes> recent() const;
    // Every state, the newest first: what only an older one may tell.
    std::vector<FileWriter::Bytes> newestFirst() const;
    FileWriter::Bytes newest() const { return states_.empty() ? nullptr : states_.back().bytes; }
    // The room a save takes on the disk, about: the size of the newest.
    std::size_t newestSize() const { return states_.empty() ? 0 : states_.back().bytes->size(); }

  private:
    struct State {
        std::string revision;
        FileWriter::Bytes bytes;
        bool held = false;
    };
    void remember(State state);

    std::deque<State> states_; // oldest first
    std::size_t bytes_ = 0;
    DocumentNames held_;
};

} // namespace vesk
