#pragma once

#include "core/runtime/FileWriter.hpp"
#include "core/store/CopiesAside.hpp"
#include "core/store/OutsideEdit.hpp"
#include "core/store/RememberedStates.hpp"
#include "core/store/SaveSchedule.hpp"

#include <filesystem>
#include <functional>
#include <string>

namespace vesk {

// Other programs' edits of the data file, handed to the store to merge. A merge removes nothing
// the store held without a copy of the document as it stood beside the file first ("before-merge"),
// and what it removed or put back is said on standard error, as is an earlier state put back
// whole. A whole edit is remembered: what its writer writes next may start from it. Main thread
// only.
class OutsideEdits {
  public:
    // The whole document as the store holds it now, under these names.
    using Encode = std::function<std::string(const DocumentNames&)>;

    // `file` (as named in what is said) and `target` (the file beside which the copies go, which
    // may change) outlive it, as do the copies, states and schedule.
    OutsideEdits(const std::filesystem::path& file, const std::filesystem::path& target, CopiesAside& copies,
                 RememberedStates& states, SaveSchedule& schedule, Encode encode, MergeEdit merge);

    // Merges another program's document, `preferred` (when known) the likeliest base of an edit
    // that names none; a save follows where the file lacks what the store holds.
    MergeOutcome merge(const std::string& bytes, const FileWriter::Bytes& preferred = nullptr);
    // A state Vesk wrote or took in before, put back whole (a backup, git): changes nothing, and
    // the newer one is written back.
    void earlierStatePutBack();

  private:
    // Keeps the document as it stands before a merge that takes away `loss`; false when no
    // copy can be made, and `failure` says why.
    bool keepBefore(const MergeLoss& loss, std::string& failure);

    const std::filesystem::path& file_;
    const std::filesystem::path& target_;
    CopiesAside& copies_;
    RememberedStates& states_;
    SaveSchedule& schedule_;
    Encode encode_;
    MergeEdit merge_;
};

} // namespace vesk
