// Reading and writing the data file without losing what another program puts there meanwhile,
// and without losing a change to a write that fails.
#include "core/store/DataFile.hpp"

#include "core/model/DocumentCoding.hpp"
#include "core/runtime/StandardError.hpp"
#include "core/store/Revision.hpp"

#include <algorithm>
#include <utility>

namespace vesk {

namespace {

constexpr double outsideCheckDelaySeconds = 0.3;
// However often the file keeps changing, an edit is taken in within this long of the first change.
constexpr double outsideCheckMostSeconds = 0.9;
// How often the writes in flight, and the displaced files that want it, are looked at.
constexpr double followUpSeconds = 0.5;
// At quit: how many times what a write brought back is merged and written again.
constexpr int quitRounds = 3;

FileWriter::Bytes share(std::string bytes) {
    return std::make_shared<const std::string>(std::move(bytes));
}

} // namespace

DataFile::DataFile(std::filesystem::path path, StoreEnvironment environment, Content content)
    : env_(environment), path_(std::move(path)), target_(env_.files.resolve(path_)), encode_(content.encode),
      takeUp_(std::move(content.takeUp)), copies_(env_.files, env_.clock),
      states_(env_.stateFolder ? RememberedStates(env_.files, *env_.stateFolder) : RememberedStates()),
      schedule_(env_.queue, path_, [this] { saveNow(); }),
      intake_(path_, target_, copies_, states_, schedule_, env_.clock, std::move(content.encode),
              std::move(content.held), std::move(content.apply)),
      displaced_(env_.files, env_.clock, copies_, target_,
                 [this](const std::string& bytes, const FileWriter::Bytes& base) {
                     return intake_.take(share(bytes), base);
                 }) {
    // What a save killed halfway in an earlier run left in the user's folder.
    env_.files.removeAbandonedTemporaries(target_);
}

DataFile::~DataFile() {
    if (watching_) env_.watcher.stop();
}

std::optional<Snapshot> DataFile::load(std::optional<DataFileReading> ahead) {
    std::optional<Snapshot> snapshot;
    if (ahead && ahead->path == path_ && env_.files.holds(target_, ahead->bytes)) {
        onDisk_ = share(std::move(ahead->bytes));
        snapshot = std::move(ahead->snapshot);
    } else {
        FileRead read = env_.files.read(target_);
        if (unreadable(read)) {
            condition_ = FileCondition::unreadable;
            unreadable_ = {read.reason(), true};
            sayOnStderr(
                "cannot read " + path_.string() + ": " + read.reason() +
                "; starting without it, which is taken up once it can be read and never written over");
            return std::nullopt;
        }
        if (!read.ok()) return std::nullopt;
        onDisk_ = share(std::move(*read));
        snapshot = decodeSnapshot(*onDisk_, env_.clock.now());
    }
    if (!snapshot) {
        setAsideUndecodable();
        return std::nullopt;
    }
    condition_ = FileCondition::known;
    // Another program's write from an earlier state would undo what Vesk saved since: the store
    // starts from its newest state, and the file is taken in as an edit once it is watched.
    if (const FileWriter::Bytes newest = states_.overtaken(snapshot->revision, *onDisk_)) {
        if (auto held = decodeSnapshot(*newest, env_.clock.now())) {
            states_.rememberHeld({held->revision, held->mergedFrom}, newest);
            onDisk_ = newest;
            overtaken_ = true;
            return held;
        }
    }
    states_.rememberHeld({snapshot->revision, snapshot->mergedFrom}, onDisk_);
    if (!snapshot->keysGivenTwice.empty()) setAsideGivenTwice(snapshot->keysGivenTwice);
    return snapshot;
}

void DataFile::setAsideGivenTwice(const std::vector<std::string>& keys) {
    // The store holds the last value of each; the file is the only trace of the others, and is
    // not written over without a copy.
    owedCopy_ = onDisk_;
    const CopiesAside::Kept copy = keepCorruptCopy(*onDisk_);
    sayOnStderr(path_.string() + " gives " + quotedKeys(keys) +
                " twice in one object; the last of each is read, and the file as it is " + keptSaid(copy) +
                (copy || CopiesAside::waits(copy) ? "" : ", so it is not written over until it can be"));
}

void DataFile::setAsideUndecodable() {
    // Without the copy a save would destroy the only trace of the user's data.
    condition_ = FileCondition::undecodable;
    owedCopy_ = onDisk_;
    const CopiesAside::Kept copy = keepCorruptCopy(*onDisk_);
    sayOnStderr(path_.string() + " does not decode (" + whereUndecodable() + "); it " + keptSaid(copy) +
                (copy || CopiesAside::waits(copy) ? "" : ", so it is not written over") +
                ", and Vesk starts without it");
}

DataFile::FileCondition DataFile::takeUpUnreadFile(std::string bytes) {
    onDisk_ = share(std::move(bytes));
    auto snapshot = decodeSnapshot(*onDisk_, env_.clock.now());
    if (!snapshot) {
        setAsideUndecodable();
        return condition_;
    }
    condition_ = FileCondition::known;
    states_.rememberHeld({snapshot->revision, snapshot->mergedFrom}, onDisk_);
    if (!snapshot->keysGivenTwice.empty()) setAsideGivenTwice(snapshot->keysGivenTwice);
    takeUp_(std::move(*snapshot));
    sayOnStderr(path_.string() + " can be read now; what was done meanwhile is added to it");
    return condition_;
}

void DataFile::watch() {
    const auto folder = target_.parent_path();
    env_.files.createDirectories(folder);
    watching_ = env_.watcher.watch(folder, [this](const std::vector<std::string>& names) {
        // Other files in the folder (a sync client's index, a log) never hold an edit back. A
        // temporary renamed over the file shows under the file's name; a file a save displaced
        // may still be written into.
        const auto concernsFile = [&](const std::string& name) {
            return name.empty() || name == target_.filename() || name == path_.filename() ||
                   displaced_.holds(name);
        };
        if (std::any_of(names.begin(), names.end(), concernsFile)) scheduleOutsideCheck();
    });
    if (std::exchange(overtaken_, false)) scheduleOutsideCheck();
}

std::optional<std::string> DataFile::lastOnDisk() const {
    const FileWriter::Bytes& bytes = writing_.empty() ? onDisk_ : writing_.back().bytes;
    if (!bytes) return std::nullopt;
    return *bytes;
}

void DataFile::scheduleSave() {
    schedule_.soon();
}

void DataFile::scheduleOutsideCheck() {
    // The check waits for the file to settle, but not for ever.
    const Date now = env_.clock.now();
    if (!outsideCheck_) firstChangeAt_ = now;
    const double left = outsideCheckMostSeconds - secondsBetween(firstChangeAt_, now);
    env_.queue.debounce(outsideCheck_, std::clamp(left, 0.0, outsideCheckDelaySeconds),
                        [this] { checkForOutsideEdit(); });
}

void DataFile::followLink() {
    auto target = env_.files.resolve(path_);
    if (target == target_) return;
    target_ = std::move(target);
    if (watching_) watch();
}

void DataFile::saveNow(SaveOccasion occasion) {
    followLink();
    const bool quit = occasion == SaveOccasion::quit;
    for (int round = 0; round < (quit ? quitRounds : 1); ++round) {
        schedule_.starting();
        std::optional<std::filesystem::path> copy;
        // An outside edit that the debounced check has not seen yet would be written over.
        const FileCondition found = lookAtFile();
        if (found == FileCondition::unmerged) break;
        if (found == FileCondition::unreadable) {
            if (schedule_.unsaved())
                schedule_.failed("it cannot be read (" + unreadable_.reason + "), and is not written over");
            break;
        }
        if (found == FileCondition::undecodable && !mayReplaceUndecodableFile(occasion, copy)) break;
        // After the quit nothing looks at a displaced file any more.
        handOver(found, found == FileCondition::undecodable && !quit, std::move(copy));
        if (!quit) {
            settleWrites();
            return;
        }
        // After the quit the process ends: the data must be on the disk first, with whatever the
        // write brought back merged into it.
        env_.writer.wait();
        settleWrites();
        displaced_.look(WaitingPass::atQuit);
        if (!schedule_.due()) break;
    }
    if (!quit) return;
    copies_.keepWaiting(target_, 0, WaitingPass::atQuit);
    schedule_.sayUnwrittenAtQuit();
}

void DataFile::handOver(FileCondition found, bool keepReplaced, std::optional<std::filesystem::path> copy) {
    // The save a merge asks for is this one.
    schedule_.handedOver();
    writerWait_.end();

    std::string revision = drawRevision(env_.random);
    RevisionPlace place;
    auto bytes = share(encode_({revision, states_.held().mergedFrom}, &place));
    // The file holds this very state already (a quit after a run that changed nothing, a
    // change taken back): rewriting megabytes of it would change nothing but its date.
    // Not so another program's edit taken in: a program reading the file again must find the
    // revision of the state it reads.
    if (found == FileCondition::known && writing_.empty() && onDisk_ && states_.newestHeldIs(*onDisk_) &&
        sameApartFromRevision(*onDisk_, *bytes, place)) {
        noteWritten();
        return;
    }
    // Vesk refuses to read a file this large: the last one it can read stays.
    if (bytes->size() > largestReadBytes) {
        schedule_.failed("it would be larger than the " + std::to_string(largestReadBytes >> 20) +
                         " MB Vesk reads, so the last file it can read is kept");
        return;
    }
    env_.files.createDirectories(target_.parent_path());
    // The file this write finds in place: the save before it, unless that one fails; none, or an
    // empty one, where another program removed or emptied it.
    const bool afterAnother = !writing_.empty();
    FileWriter::Bytes expected = afterAnother ? writing_.back().bytes : onDisk_;
    if (!afterAnother && found == FileCondition::absent) expected = nullptr;
    if (!afterAnother && found == FileCondition::emptied) expected = share({});
    Writing save{std::move(revision), bytes, std::move(expected),
                 afterAnother ? writing_.back().bytes : states_.newest(), std::move(copy)};
    // The states an edit may name go to their folder after the save, on the writer's thread.
    RememberedStates::FolderWork kept = states_.folderWork(save.bytes, save.revision);
    FileWriter::Job job{target_,      std::move(bytes),        save.base,
                        keepReplaced, std::move(kept.written), std::move(kept.removed)};
    // Remembered before the write starts, so that the check its folder event brings finds the
    // store's own bytes, however long the disk takes.
    writing_.push_back(std::move(save));
    env_.writer.write(std::move(job));
}

void DataFile::settleWrites() {
    for (FileWriter::Outcome& outcome : env_.writer.finished()) {
        if (writing_.empty()) break;
        Writing save = std::move(writing_.front());
        writing_.pop_front();
        if (!outcome) {
            if (outcome.failure().changed) {
                // Another program's file is in place, where names cannot be exchanged: the next save
                // merges it first.
                schedule_.atOnce();
            } else {
                schedule_.failed(outcome.reason());
            }
            continue;
        }
        const FileWriter::Bytes before = onDisk_;
        onDisk_ = save.bytes;
        states_.rememberHeld({std::move(save.revision), states_.held().mergedFrom}, save.bytes);
        condition_ = FileCondition::known;
        owedCopy_.reset();
        noteWritten();
        if (!outcome->replaced) continue;
        const std::string& found = outcome->replacedBytes;
        const bool known = (save.base && found == *save.base) || (before && found == *before);
        // A copy of the unfinished file the save gave up waiting for is dropped once that file
        // is complete and merged; a different file in its place leaves the copy alone.
        if (!save.base || *save.base != found) save.copy.reset();
        displaced_.add(std::move(*outcome->replaced), std::move(outcome->replacedBytes), known,
                       std::move(save.mergeBase), std::move(save.copy));
    }
    followUp();
}

void DataFile::noteWritten() {
    copies_.keepWaiting(target_, states_.newestSize());
    schedule_.written();
}

void DataFile::followUp() {
    if (followUp_ || (writing_.empty() && !displaced_.wantsTimer())) return;
    env_.queue.debounce(followUp_, followUpSeconds, [this] {
        displaced_.look();
        settleWrites();
    });
}

bool DataFile::mayReplaceUndecodableFile(SaveOccasion occasion, std::optional<std::filesystem::path>& copy) {
    // The writer gets time to finish first (WriterWait).
    if (occasion == SaveOccasion::quit) {
        if (WriterWait::atQuit(env_.clock, env_.watcher,
                               [this] { return lookAtFile() != FileCondition::undecodable; }))
            return true;
    } else if (const auto lookIn = writerWait_.nextLookIn(env_.clock.now())) {
        // A change in the folder brings the next look sooner (checkForOutsideEdit).
        schedule_.lookAgainIn(*lookIn);
        return false;
    }
    CopiesAside::Kept kept = keepCorruptCopy(*onDisk_);
    if (kept)
        sayOnStderr(path_.string() + " holds what does not decode (" + whereUndecodable() +
                    "); it is kept as " + kept->string() + " before the save replaces it");
    else if (CopiesAside::waits(kept))
        sayOnStderr(path_.string() +
                    " holds what does not decode; the save goes first, and its copy waits (" + kept.reason() +
                    ")");
    else if (!kept)
        schedule_.failed("it holds what does not decode, of which no copy can be kept beside it (" +
                         kept.reason() + "), and is not written over without one");
    copy = kept ? std::optional(std::move(*kept)) : std::nullopt;
    return copy || CopiesAside::waits(kept);
}

std::string DataFile::whereUndecodable() const {
    DecodeFailure where;
    decodeSnapshot(*onDisk_, env_.clock.now(), &where);
    return describe(where, *onDisk_);
}

CopiesAside::Kept DataFile::keepCorruptCopy(const std::string& bytes) {
    // The only trace of what it holds: on the disk before a save replaces the file.
    CopiesAside::Kept kept = copies_.keep(target_, "corrupt", bytes, states_.newestSize());
    if ((kept || CopiesAside::waits(kept)) && owedCopy_ && *owedCopy_ == bytes) {
        owedCopy_.reset();
        if (condition_ == FileCondition::undecodable) condition_ = FileCondition::known;
    }
    return kept;
}

void DataFile::checkForOutsideEdit() {
    followLink();
    displaced_.look();
    // A save waiting for another program's write looks again as soon as the folder settles.
    if (writerWait_.waiting()) {
        saveNow();
        return;
    }
    const bool wasUnreadable = condition_ == FileCondition::unreadable;
    const FileCondition found = lookAtFile();
    // Emptied or removed by another program: written back at once, or a crash meanwhile would
    // leave nothing on the disk. A change that could not be saved while the file could not be
    // read goes out as soon as it can be.
    if (found == FileCondition::emptied || (found == FileCondition::absent && onDisk_) ||
        (wasUnreadable && found != FileCondition::unreadable && schedule_.failing()))
        scheduleSave();
}

DataFile::FileCondition DataFile::lookAtFile() {
    settleWrites();
    const bool unreadSinceStart = condition_ == FileCondition::unreadable && unreadable_.sinceStart;
    FileRead read = env_.files.read(target_);
    if (unreadable(read)) {
        unreadable_ = {read.reason(), unreadSinceStart};
        return condition_ = FileCondition::unreadable;
    }
    if (!read.ok()) return condition_ = FileCondition::absent;
    if (unreadSinceStart) return takeUpUnreadFile(std::move(*read));
    if (read->empty()) return condition_ = FileCondition::emptied;
    if (onDisk_ && *onDisk_ == *read)
        return condition_ =
                   owedCopy_ && *owedCopy_ == *read ? FileCondition::undecodable : FileCondition::known;
    if (std::any_of(writing_.begin(), writing_.end(),
                    [&](const Writing& own) { return *own.bytes == *read; }))
        return condition_ = FileCondition::known;
    auto bytes = share(std::move(*read));
    const MergeOutcome merged = intake_.take(bytes);
    // Tried again at the next look.
    if (merged.status == MergeOutcome::Status::deferred) return condition_ = FileCondition::unmerged;
    // Remembered even when it does not decode, so that the same content is not tried again.
    onDisk_ = std::move(bytes);
    if (merged.status != MergeOutcome::Status::undecodable) {
        owedCopy_.reset();
        return condition_ = FileCondition::known;
    }
    owedCopy_ = onDisk_;
    writerWait_.sawChange(env_.clock.now());
    return condition_ = FileCondition::undecodable;
}

} // namespace vesk
