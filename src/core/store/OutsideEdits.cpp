#include "core/store/OutsideEdits.hpp"

#include "core/runtime/StandardError.hpp"

namespace vesk {

namespace {

// " removed 2 tasks and 0 lists that Vesk held and put back what Vesk changed in "Milk" (title)".
std::string describe(const MergeLoss& loss) {
    std::string said;
    if (loss.tasks > 0 || loss.lists > 0)
        said += " removed " + std::to_string(loss.tasks) + (loss.tasks == 1 ? " task" : " tasks") + " and " +
                std::to_string(loss.lists) + (loss.lists == 1 ? " list" : " lists") + " that Vesk held";
    if (!loss.putBack.empty()) {
        said += said.empty() ? "" : " and";
        said += loss.guessed ? ", naming no state it started from, changed what Vesk held in "
                             : " put back what Vesk changed in ";
        for (std::size_t at = 0; at < loss.putBack.size(); ++at)
            said += (at > 0 ? ", " : "") + loss.putBack[at];
    }
    return said;
}

} // namespace

OutsideEdits::OutsideEdits(const std::filesystem::path& file, const std::filesystem::path& target,
                           CopiesAside& copies, RememberedStates& states, SaveSchedule& schedule,
                           Encode encode, MergeEdit merge)
    : file_(file), target_(target), copies_(copies), states_(states), schedule_(schedule),
      encode_(std::move(encode)), merge_(std::move(merge)) {}

MergeOutcome OutsideEdits::merge(const std::string& bytes, const FileWriter::Bytes& preferred) {
    std::string failure;
    bool tookAway = false;
    const MergeOutcome outcome = merge_(bytes, EditBases{states_, preferred}, [&](const MergeLoss& loss) {
        tookAway = true;
        return keepBefore(loss, failure);
    });
    switch (outcome.status) {
    case MergeOutcome::Status::merged:
        if (outcome.earlierState && outcome.base != states_.newest()) earlierStatePutBack();
        // Only where nothing of Vesk's was taken away, which is said apart; another Vesk sharing
        // the file through a sync client does it all the time.
        else if (!tookAway && !outcome.foreign && outcome.baseNamed && outcome.base != states_.newest())
            sayOnStderr("another program wrote " + file_.string() +
                        " from an earlier state of it; what Vesk saved since is kept");
        if (outcome.whole) {
            // What its writer writes next may start from it: an editor writing twice, or the
            // other Vesk.
            auto document = std::make_shared<const std::string>(bytes);
            if (outcome.foreign)
                states_.rememberHeld({outcome.revision, outcome.revision}, std::move(document));
            else
                states_.remember(outcome.revision, std::move(document));
        }
        if (outcome.needsSave) schedule_.soon();
        break;
    case MergeOutcome::Status::deferred:
        schedule_.failed(
            "another program's edit of it removes what Vesk holds, and no copy of the document as "
            "it is can be kept beside it (" +
            failure + ")");
        break;
    case MergeOutcome::Status::undecodable:
        break;
    }
    return outcome;
}

bool OutsideEdits::keepBefore(const MergeLoss& loss, std::string& failure) {
    const std::string document = encode_(states_.held());
    // What a merge removes is on the disk before it goes, whatever the hourly bound says; only a
    // disk without room for it and the save makes it wait, the save first.
    const bool removes = loss.tasks > 0 || loss.lists > 0;
    CopiesAside::Kept kept = copies_.keep(target_, "before-merge", document, states_.newestSize(),
                                          removes ? CopyNeed::beforeRemoval : CopyNeed::mayWait);
    if (!kept && !kept.failure().waiting) {
        failure = kept.reason();
        return false;
    }
    sayOnStderr("another program's edit of " + file_.string() + describe(loss) + "; the document as it was " +
                (kept ? "is kept as " + kept->string() : "waits to be kept (" + kept.reason() + ")"));
    return true;
}

void OutsideEdits::earlierStatePutBack() {
    sayOnStderr("an earlier state of " + file_.string() +
                " was put back (a backup, a copy or git); Vesk keeps its newer one and writes it back. "
                "To go back to that state, quit Vesk first, then put it back");
    schedule_.soon();
}

} // namespace vesk
