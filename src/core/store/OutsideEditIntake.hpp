#pragma once

#include "core/runtime/FileWriter.hpp"
#include "core/store/CopiesAside.hpp"
#include "core/store/EditBase.hpp"
#include "core/store/OutsideEditMerge.hpp"
#include "core/store/RememberedStates.hpp"
#include "core/store/SaveSchedule.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vesk {

// What taking another program's document into the store came to.
struct MergeOutcome {
    enum class Status {
        merged,
        undecodable, // nothing changed
        // Nothing changed: the merge would take away what the store holds, and what it takes could
        // not be kept beside the file first.
        deferred,
    };
    Status status = Status::undecodable;
    // The edit holds the very lists and tasks of an earlier state than the store's newest, which
    // it names: that state put back whole (a backup, git), or written back unchanged.
    bool earlierState = false;
    // The file lacks something the store holds: a repair, a change the store kept.
    bool needsSave = true;
    // The edit as read: the state it names (empty: none); whether that is another Vesk's, which
    // names no state this one knows; whether it holds every list and task.
    std::string revision{};
    bool foreign = false;
    bool whole = false;
    // The earlier write of the same program's that the edit builds on: what it replaces among
    // the documents remembered.
    FileWriter::Bytes earlierWrite{};
};

// What the store's merge takes away, kept beside the file before anything changes; false when no
// copy can be kept.
using KeepBefore = std::function<bool(const MergeLoss& loss)>;

// The store's merge of another program's document, given its bytes and the states it may have
// started from.
using MergeEdit = std::function<MergeOutcome(const std::string& bytes, const EditBases& bases,
                                             const KeepBefore& keepBefore)>;

// Where other programs' edits of the data file come into the store. Whatever a merge takes away
// of the store's (a task or list it held, a change it made or took in, what a guess may undo) is
// kept beside the file first ("before-merge") and said on standard error, and so is an edit that
// gives a key twice ("corrupt", byte for byte); an earlier state put back whole is said. A merge
// that takes nothing of the store's says nothing. A whole edit is remembered: what its writer
// writes next may start from it. Main thread only.
class OutsideEditIntake {
  public:
    // The whole document as the store holds it now, under these names; where its revision went
    // to `place`, when given.
    using Encode = std::function<std::string(const DocumentNames& names, RevisionPlace* place)>;

    // `file` (as named in what is said) and `target` (the file beside which the copies go, which
    // may change) outlive it, as do the copies, states and schedule.
    OutsideEditIntake(const std::filesystem::path& file, const std::filesystem::path& target,
                      CopiesAside& copies, RememberedStates& states, SaveSchedule& schedule, Encode encode,
                      MergeEdit merge);

    // Takes another program's document in, `preferred` (when known) the likeliest start of an
    // edit that names none; a save follows where the file lacks what the store holds.
    MergeOutcome take(FileWriter::Bytes bytes, const FileWriter::Bytes& preferred = nullptr);

  private:
    // A state Vesk wrote or took in before, put back whole: changes nothing, and the newer one is
    // written back.
    void earlierStatePutBack();
    // Keeps what a merge of `bytes` takes away beside the file; false when no copy can be kept,
    // and `failure` says why.
    bool keepBefore(const MergeLoss& loss, const std::string& bytes, std::string& failure);

    const std::filesystem::path& file_;
    const std::filesystem::path& target_;
    CopiesAside& copies_;
    RememberedStates& states_;
    DecodedStates decoded_;
    SaveSchedule& schedule_;
    Encode encode_;
    MergeEdit merge_;
};

} // namespace vesk
