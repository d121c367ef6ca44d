#include "core/store/OutsideEditIntake.hpp"

#include "core/runtime/StandardError.hpp"

namespace vesk {

namespace {

std::string listed(const std::vector<std::string>& entries) {
    std::string said;
    for (std::size_t at = 0; at < entries.size(); ++at)
        said += (at > 0 ? ", " : "") + entries[at];
    return said;
}

// " removed 2 tasks and 0 lists that Vesk held and put back what Vesk changed in "Milk" (title)".
std::string describe(const MergeLoss& loss) {
    if (!loss.guessed.empty())
        return ", naming no state it started from, changed what Vesk held: " + listed(loss.guessed);
    std::string said;
    if (loss.tasks > 0 || loss.lists > 0)
        said += " removed " + std::to_string(loss.tasks) + (loss.tasks == 1 ? " task" : " tasks") + " and " +
                std::to_string(loss.lists) + (loss.lists == 1 ? " list" : " lists") + " that Vesk held";
    if (!loss.ofVesk.empty())
        said += (said.empty() ? "" : " and") + std::string(" put back what Vesk changed in ") +
                listed(loss.ofVesk);
    if (!loss.ofOtherWriters.empty())
        said += (said.empty() ? " put back" : " and") +
                std::string(" what another program's earlier edit changed in ") + listed(loss.ofOtherWriters);
    return said;
}

} // namespace

OutsideEditIntake::OutsideEditIntake(const std::filesystem::path& file, const std::filesystem::path& target,
                                     CopiesAside& copies, RememberedStates& states, SaveSchedule& schedule,
                                     Encode encode, MergeEdit merge)
    : file_(file), target_(target), copies_(copies), states_(states), schedule_(schedule),
      encode_(std::move(encode)), merge_(std::move(merge)) {}

MergeOutcome OutsideEditIntake::take(FileWriter::Bytes bytes, const FileWriter::Bytes& preferred) {
    // The very bytes of a state it knows: nothing to merge.
    if (const FileWriter::Bytes earlier = states_.holding(*bytes)) {
        const bool putBack = earlier != states_.newest();
        if (putBack) earlierStatePutBack();
        return {MergeOutcome::Status::merged, putBack, false};
    }
    std::string failure;
    const MergeOutcome outcome =
        merge_(*bytes, EditBases{states_, decoded_, bytes, preferred},
               [&](const MergeLoss& loss) { return keepBefore(loss, *bytes, failure); });
    switch (outcome.status) {
    case MergeOutcome::Status::merged:
        if (outcome.earlierState) earlierStatePutBack();
        if (outcome.whole) {
            // What its writer writes next may start from it: an editor writing twice, or the
            // other Vesk.
            if (outcome.foreign)
                states_.rememberHeld({outcome.revision, outcome.revision}, std::move(bytes));
            else
                states_.rememberTakenIn(outcome.revision, std::move(bytes), outcome.earlierWrite);
        }
        if (outcome.needsSave) schedule_.soon();
        break;
    case MergeOutcome::Status::deferred:
        schedule_.failed(
            "another program's edit of it takes away what Vesk holds, and no copy of what it takes "
            "can be kept beside it (" +
            failure + ")");
        break;
    case MergeOutcome::Status::undecodable:
        break;
    }
    return outcome;
}

bool OutsideEditIntake::keepBefore(const MergeLoss& loss, const std::string& bytes, std::string& failure) {
    // The edit as it was, for the values its reading dropped; the copy of a broken file's kind.
    if (!loss.keysGivenTwice.empty()) {
        // The save that follows replaces the only bytes of them: never held back by the hourly bound.
        const CopiesAside::Kept kept =
            copies_.keep(target_, "corrupt", bytes, states_.newestSize(), CopyNeed::beforeLoss);
        if (!kept && !kept.failure().waiting) {
            failure = kept.reason();
            return false;
        }
        sayOnStderr("another program's edit of " + file_.string() + " gives " +
                    quotedKeys(loss.keysGivenTwice) +
                    " twice; the last of each is read, and the edit as it was " + keptSaid(kept));
    }
    if (!loss.ofStore()) return true;
    // A copy holding what a merge takes away is on the disk before it goes, whatever the hourly
    // bound says; only a disk without room for it and the save makes it wait, the save first.
    const CopiesAside::Kept kept = copies_.keep(target_, "before-merge", encode_(states_.held(), nullptr),
                                                states_.newestSize(), CopyNeed::beforeLoss);
    if (!kept && !kept.failure().waiting) {
        failure = kept.reason();
        return false;
    }
    sayOnStderr("another program's edit of " + file_.string() + describe(loss) + "; the document as it was " +
                keptSaid(kept));
    return true;
}

void OutsideEditIntake::earlierStatePutBack() {
    sayOnStderr("an earlier state of " + file_.string() +
                " was put back (a backup, a copy or git); Vesk keeps its newer one and writes it back. "
                "To go back to that state, quit Vesk first, then put it back");
    schedule_.soon();
}

} // namespace vesk
