#include "core/store/OutsideEditIntake.hpp"

#include "core/runtime/StandardError.hpp"
#include "core/store/ListAndTaskRepairs.hpp"

namespace vesk {

namespace {

// At most this many tasks and lists are named in one line, the rest counted.
constexpr std::size_t namedAtMost = 10;

// "\"Milk\" (title, notes), \"Eggs\" (removed)": what the side lost, by task and list.
std::string listed(const MergeLoss& loss, MergeSide side) {
    std::string said;
    std::size_t count = 0;
    for (const MergeLoss::Dropped& entry : loss.dropped) {
        if (entry.side != side) continue;
        if (++count > namedAtMost) continue;
        said += (count > 1 ? ", " : "") + entry.item + " (";
        for (std::size_t at = 0; at < entry.what.size(); ++at)
            said += (at > 0 ? ", " : "") + entry.what[at];
        said += ")";
    }
    if (count > namedAtMost) said += " and " + std::to_string(count - namedAtMost) + " more";
    return said;
}

// What the result lacks of what the store held: "what Vesk held: … and what another program's
// earlier edit wrote: …".
std::string storeSaid(const MergeLoss& loss) {
    std::string said;
    if (loss.of(MergeSide::store)) said = "what Vesk held: " + listed(loss, MergeSide::store);
    if (loss.of(MergeSide::earlierWriter))
        said += (said.empty() ? "" : " and ") + std::string("what another program's earlier edit wrote: ") +
                listed(loss, MergeSide::earlierWriter);
    return said;
}

// Why the edit's own values may go: the state it started from is not surely known.
std::string uncertainty(const EditBase& base) {
    if (!base.named) return ", naming no state it started from,";
    if (base.ambiguous()) return ", written from a state other programs also wrote from,";
    return "";
}

} // namespace

OutsideEditIntake::OutsideEditIntake(const std::filesystem::path& file, const std::filesystem::path& target,
                                     CopiesAside& copies, RememberedStates& states, SaveSchedule& schedule,
                                     const Clock& clock, Encode encode, Held held, Apply apply)
    : file_(file), target_(target), copies_(copies), states_(states), schedule_(schedule), clock_(clock),
      encode_(std::move(encode)), held_(std::move(held)), apply_(std::move(apply)) {}

MergeOutcome OutsideEditIntake::take(FileWriter::Bytes bytes, const FileWriter::Bytes& preferred) {
    // The very bytes of a state it knows: nothing to merge. But while another program's edit
    // taken in is not written back yet, the state Vesk held before it may be that program taking
    // its edit back (sed run twice), which is merged as an edit: what it loses is kept.
    const FileWriter::Bytes earlier = states_.holding(*bytes);
    const bool heldEarlier = earlier && states_.heldState(earlier);
    if (earlier && (!heldEarlier || states_.newestIsHeld())) {
        // Another program's own earlier write, written again (an editor's unchanged buffer), is no
        // state put back, and is not said; either way the newer state goes back.
        const bool older = earlier != states_.newest();
        const bool putBack = older && heldEarlier;
        if (putBack)
            earlierStatePutBack();
        else if (older)
            schedule_.soon();
        return {MergeOutcome::Status::merged, putBack, false};
    }
    const Date now = clock_.now();
    const HeldLists store = held_();
    std::optional<MergeDocument> edit = decodeMergeDocument(*bytes, now);
    if (!edit) return {MergeOutcome::Status::undecodable};
    ListsAndTasks& parts = edit->listsAndTasks;
    // A creation date the edit leaves out is the one already held, not the reading's instant;
    // for a task the store no longer holds, the one of the state the edit started from.
    takeCreationDates(parts, store.tasks);
    if (edit->rest) sayValueRepairs(edit->rest->repairs, file_);
    partRepeatedIDs(parts.lists ? &*parts.lists : nullptr, parts.tasks ? &*parts.tasks : nullptr, file_);
    const EditBases bases{states_, decoded_, bytes, preferred, store.tasks};
    EditBase base = findEditBase(parts, bases, now);
    if (base.document && base.document->listsAndTasks.tasks)
        takeCreationDates(parts, *base.document->listsAndTasks.tasks);
    MergedEdit result = mergeOutsideEdit(store, parts, base, now);
    result.loss.keysGivenTwice = parts.keysGivenTwice;
    // Nothing of anyone's goes without a trace: what the result lacks is kept first.
    std::string failure;
    if (!keepWhatGoes(result.loss, base, *bytes, failure)) {
        schedule_.failed(
            "another program's edit of it takes away what Vesk holds, and no copy of what it takes "
            "can be kept beside it (" +
            failure + ")");
        return {MergeOutcome::Status::deferred};
    }
    const MergeOutcome outcome =
        apply_(OutsideEdit{std::move(*edit), std::move(base), std::move(result), now}, bases);
    if (outcome.earlierState) earlierStatePutBack();
    if (outcome.whole) {
        // What its writer writes next may start from it: an editor writing twice, or the other Vesk.
        if (outcome.foreign)
            states_.rememberHeld({outcome.revision, outcome.revision}, std::move(bytes));
        else
            states_.rememberTakenIn(outcome.revision, std::move(bytes), outcome.earlierWrite);
    }
    if (outcome.needsSave) schedule_.soon();
    return outcome;
}

bool OutsideEditIntake::keepWhatGoes(const MergeLoss& loss, const EditBase& base, const std::string& bytes,
                                     std::string& failure) {
    // The edit as it was, for the values its reading dropped; the copy of a broken file's kind.
    if (!loss.keysGivenTwice.empty()) {
        // The save that follows replaces the only bytes of them.
        const CopiesAside::Kept kept = copies_.keep(target_, "corrupt", bytes, states_.newestSize());
        if (!kept && !kept.failure().waiting) {
            failure = kept.reason();
            return false;
        }
        sayOnStderr("another program's edit of " + file_.string() + " gives " +
                    quotedKeys(loss.keysGivenTwice) +
                    " twice; the last of each is read, and the edit as it was " + keptSaid(kept));
    }
    // A copy holding what a merge takes away is on the disk before it goes; only a disk without
    // room for it and the save makes it wait, the save first.
    const auto keep = [&](bool needed, std::string_view kind, const std::string& document) {
        if (!needed) return std::optional<CopiesAside::Kept>();
        CopiesAside::Kept kept = copies_.keep(target_, kind, document, states_.newestSize());
        if (!kept && !kept.failure().waiting) failure = kept.reason();
        return std::optional(std::move(kept));
    };
    const auto store =
        keep(loss.ofStore(), "before-merge", loss.ofStore() ? encode_(states_.held(), nullptr) : "");
    if (!failure.empty()) return false;
    const auto edit = keep(loss.of(MergeSide::edit), "edit", bytes);
    if (!failure.empty()) return false;
    const std::string edited = "another program's edit of " + file_.string() + uncertainty(base);
    if (store)
        sayOnStderr(edited + " takes away " + storeSaid(loss) + "; the document as it was " +
                    keptSaid(*store));
    if (edit)
        sayOnStderr(edited + " is not taken where Vesk keeps its own: " + listed(loss, MergeSide::edit) +
                    "; the edit as it was " + keptSaid(*edit));
    return true;
}

void OutsideEditIntake::earlierStatePutBack() {
    sayOnStderr("an earlier state of " + file_.string() +
                " was put back (a backup, a copy or git); Vesk keeps its newer one and writes it back. "
                "To go back to that state, quit Vesk first, then put it back");
    schedule_.soon();
}

} // namespace vesk
