#pragma once

#include "core/runtime/Clock.hpp"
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

// Another program's edit as the store takes it in: decoded (`instant` the time of its reading),
// with the state it started from and its lists and tasks merged into the store's.
struct OutsideEdit {
    MergeDocument edit;
    EditBase base;
    MergedEdit result;
    Date instant{};
};

// Where other programs' edits of the data file come into the store: each is read, merged with
// the store's lists and tasks against the state it started from, and the result handed to the
// store. Whatever the result lacks of what the store held (a task or list, a change it made or
// took in) is kept beside the file first ("before-merge"), and so is what it lacks of what the
// edit may have made, where the state it started from is a guess ("edit", its bytes); an edit
// that gives a key twice is kept byte for byte ("corrupt"); each is said on standard error, and
// so is an earlier state put back whole. A merge that takes nothing of anyone's says nothing. A
// whole edit is remembered: what its writer writes next may start from it. Main thread only.
class OutsideEditIntake {
  public:
    // The whole document as the store holds it now, under these names; where its revision went
    // to `place`, when given.
    using Encode = std::function<std::string(const DocumentNames& names, RevisionPlace* place)>;
    // The store's lists and tasks as they are now.
    using Held = std::function<HeldLists()>;
    // The store takes the merged edit in; what that came to.
    using Apply = std::function<MergeOutcome(OutsideEdit taken, const EditBases& bases)>;

    // `file` (as named in what is said) and `target` (the file beside which the copies go, which
    // may change) outlive it, as do the copies, states, schedule and clock.
    OutsideEditIntake(const std::filesystem::path& file, const std::filesystem::path& target,
                      CopiesAside& copies, RememberedStates& states, SaveSchedule& schedule,
                      const Clock& clock, Encode encode, Held held, Apply apply);

    // Takes another program's document in, `preferred` (when known) the likeliest start of an
    // edit that names none; a save follows where the file lacks what the store holds.
    MergeOutcome take(FileWriter::Bytes bytes, const FileWriter::Bytes& preferred = nullptr);

  private:
    // A state Vesk wrote or took in before, put back whole: changes nothing, and the newer one is
    // written back.
    void earlierStatePutBack();
    // Keeps what the result of merging `bytes` lacks beside the file, and says so; false when no
    // copy can be kept, and `failure` says why.
    bool keepWhatGoes(const MergeLoss& loss, const EditBase& base, const std::string& bytes,
                      std::string& failure);

    const std::filesystem::path& file_;
    const std::filesystem::path& target_;
    CopiesAside& copies_;
    RememberedStates& states_;
    DecodedStates decoded_;
    SaveSchedule& schedule_;
    const Clock& clock_;
    Encode encode_;
    Held held_;
    Apply apply_;
};

} // namespace vesk
