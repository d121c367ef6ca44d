#pragma once

#include "core/runtime/FileSystem.hpp"
#include "core/runtime/FileWriter.hpp"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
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
// so that an editor left open for a while still finds the state it read. Given a folder, they
// are kept there too, so that a later run finds them: what the folder holds is looked at only
// when first needed, and a document there is read only when asked for.
class RememberedStates {
  public:
    RememberedStates() = default;
    // `folder`: the user's own, of this data file alone; made when first written to.
    RememberedStates(FileSystem& files, std::filesystem::path folder);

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
    // At start, the newest state Vesk saved where the file holds another program's write from an
    // earlier one Vesk keeps (`revision`): written while Vesk was not running, or before it wrote
    // the edit back. Null otherwise, and for a file that is a state Vesk held, byte for byte,
    // which was put back on purpose.
    FileWriter::Bytes overtaken(const std::string& revision, const std::string& file) const;
    // Whether Vesk held a state under this revision, even one whose document is forgotten: an
    // edit naming it is no other Vesk's.
    bool everHeld(std::string_view revision) const;
    // A state with exactly these bytes; null when none is.
    FileWriter::Bytes holding(const std::string& bytes) const;
    // Whether a state found here is one the store held, not another program's document.
    bool heldState(const FileWriter::Bytes& state) const;
    // The last few states, the older first: what an edit that names none of them may have
    // started from, the older first so that a change the app made is never read as the edit's
    // where the edit fits both.
    std::vector<FileWriter::Bytes> recent() const;
    // Every state, the newest first, one at a time (what only an older one may tell): the one
    // `back` steps before the newest, read from the folder only now; nothing beyond the oldest,
    // null for one that cannot be read.
    std::optional<FileWriter::Bytes> newestFirst(std::size_t back) const;
    FileWriter::Bytes newest() const { return states_.empty() ? nullptr : bytesOf(states_.back()); }
    // Whether the newest is one the store held, not another program's document taken in.
    bool newestIsHeld() const { return !states_.empty() && states_.back().held; }
    // Whether the newest is one the store held, with these bytes: a file holding it needs no
    // save to be named as it is.
    bool newestHeldIs(const std::string& bytes) const;
    // The room a save takes on the disk, about: the size of the newest.
    std::size_t newestSize() const { return states_.empty() ? 0 : states_.back().size; }

    // What the folder lacks of them, with the state a save is writing (`saving`, under
    // `revision`), which is not remembered before it lands; and what it holds that went. For the
    // writer, beside that save; each is handed out once.
    struct FolderWork {
        std::vector<std::pair<std::filesystem::path, FileWriter::Bytes>> written;
        std::vector<std::filesystem::path> removed;
    };
    FolderWork folderWork(const FileWriter::Bytes& saving, const std::string& revision);

  private:
    struct State {
        std::string revision;
        FileWriter::Bytes bytes; // null while it is in the folder only, not read yet
        bool held = false;
        std::size_t size = 0;
        std::string file{}; // its name in the folder; empty until it is written there
    };
    void remember(State state);
    // The oldest go beyond the budget; the newest stays whatever its size. Of what is mutable
    // only, as a look at the folder may bring more.
    void trim() const;
    // Reads its document from the folder when it is not in memory; null when it cannot be read.
    const FileWriter::Bytes& bytesOf(State& state) const;
    // Takes in what the folder holds from earlier runs, once: before the states of this run.
    void lookInFolder() const;
    void rememberRevision(const std::string& revision);

    FileSystem* files_ = nullptr;
    std::filesystem::path folder_;
    // What follows may change in a look at the folder, which any question may bring.
    mutable bool folderRead_ = true;
    mutable std::deque<State> states_; // oldest first
    mutable std::size_t bytes_ = 0;
    mutable std::vector<std::string> gone_; // names in the folder to remove
    // The revisions of every state held, the newest last, within a bound; and the name of the
    // folder's file that lists them, the number the next file there takes.
    mutable std::deque<std::string> heldRevisions_;
    mutable std::unordered_set<std::string> heldRevisionSet_;
    mutable std::string revisionsFile_;
    mutable std::uint64_t nextNumber_ = 0;
    // The saves handed to the writer with their states' names, until they are remembered.
    std::deque<std::pair<FileWriter::Bytes, std::string>> saving_;
    bool revisionsChanged_ = false;
    DocumentNames held_;
};

} // namespace vesk
