/*
 * Keeps the store's earlier documents in order, oldest at the front: states it held (wrote or read
 * at start) and states taken in from other programs, bounded by count and total bytes, and
 * mirrored in a folder so a later run can still compare against them. The folder is scanned once,
 * on the first query that needs it, and its states go before those remembered in this run, their
 * bytes read only when asked for. The store writes nothing itself: folderWork hands back the files
 * to write and remove, including the save in flight, whose name a later remember with the same
 * bytes adopts. A bounded list of held revisions outlives the states themselves.
 */
#include "core/store/RememberedStates.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace vesk {

namespace {

// Enough for hundreds of states of an ordinary file and two of a very large one; the newest
// stays whatever its size.
constexpr std::size_t keptBytes = std::size_t{32} << 20;
// trim drops the oldest while there are more than this many or more than keptBytes in all, but
// never the last one, so a single 40 MiB state still stays.
constexpr std::size_t keptStates = 512;
// An edit that names no known state is compared with this many, each decoded.
constexpr std::size_t comparedStates = 8;
// Revisions of states long forgotten, still known as the store's own.
constexpr std::size_t keptRevisions = 4096;

// In the folder: "0000000042-h-<revision>" for a state held, "-t-" for one taken in, and
// "revisions-0000000043" listing the revisions of states held.
constexpr std::string_view revisionsPrefix = "revisions-";
// numberIn takes exactly this many digits, so "revisions-42" is not one of these files and is
// skipped.
constexpr std::size_t numberDigits = 10;

std::string numbered(std::uint64_t number) {
    char digits[numberDigits + 1];
    std::snprintf(digits, sizeof digits, "%010llu", static_cast<unsigned long long>(number));
    return digits;
}

// from_chars stops at the first non-digit, so "00000000x1" fails the end check rather than reading
// as 0.
std::optional<std::uint64_t> numberIn(std::string_view digits) {
    std::uint64_t number = 0;
    if (digits.size() != numberDigits) return std::nullopt;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

// Only a revision that is a plain word goes into a file's name; any other names no state.
std::string_view nameable(std::string_view revision) {
    // An empty result leaves the name ending at "-h-", which lookInFolder reads back as a state
    // with an empty revision, named by nothing.
    const bool plain = revision.size() <= 64 && std::all_of(revision.begin(), revision.end(), [](char c) {
                           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                       });
    return plain ? revision : std::string_view{};
}

FileWriter::Bytes share(std::string bytes) {
    return std::make_shared<const std::string>(std::move(bytes));
}

} // namespace

RememberedStates::RememberedStates(FileSystem& files, std::filesystem::path folder)
    : files_(&files), folder_(std::move(folder)), folderRead_(false) {}

// The saving_ match is by shared pointer, not contents: the bytes folderWork named as the save
// take its file, so they are not written again.
void RememberedStates::remember(State state) {
    if (!state.bytes) return;
    const auto saved = std::find_if(saving_.begin(), saving_.end(),
                                    [&](const auto& save) { return save.first == state.bytes; });
    if (saved != saving_.end()) {
        state.file = saved->second;
        saving_.erase(saved);
    }
    state.size = state.bytes->size();
    // The size check spares comparing contents, which for a state known only by its file means
    // reading it.
    if (!states_.empty() && states_.back().size == state.size) {
        State& newest = states_.back();
        // The file a start reads, as the run before saved it: known by its name, not read again.
        if (!newest.bytes && newest.held && state.held && !state.revision.empty() &&
            newest.revision == state.revision) {
            newest.bytes = std::move(state.bytes);
            return;
        }
        const FileWriter::Bytes& last = bytesOf(newest);
        // Writing the same document twice leaves one state.
        if (last && *last == *state.bytes) return;
    }
    bytes_ += state.size;
    states_.push_back(std::move(state));
    trim();
}

// Dropped states' files wait in gone_ until the next folderWork removes them.
void RememberedStates::trim() const {
    while (states_.size() > 1 && (states_.size() > keptStates || bytes_ > keptBytes)) {
        if (!states_.front().file.empty()) gone_.push_back(states_.front().file);
        bytes_ -= states_.front().size;
        states_.pop_front();
    }
}

void RememberedStates::rememberHeld(DocumentNames names, FileWriter::Bytes document) {
    rememberRevision(names.revision);
    remember({names.revision, std::move(document), true});
    held_ = std::move(names);
}

// The state replaced is matched by pointer, so an editor saving repeatedly from one state keeps
// only its latest write; a null earlierWrite must replace nothing, even a state whose bytes are
// null.
void RememberedStates::rememberTakenIn(std::string revision, FileWriter::Bytes document,
                                       const FileWriter::Bytes& earlierWrite) {
    const auto replaced = std::find_if(states_.begin(), states_.end(), [&](const State& state) {
        return !state.held && state.bytes == earlierWrite;
    });
    if (earlierWrite && replaced != states_.end()) {
        if (!replaced->file.empty()) gone_.push_back(replaced->file);
        bytes_ -= replaced->size;
        states_.erase(replaced);
    }
    remember({std::move(revision), std::move(document), false});
}

// The oldest of 4096 revisions leaves the set too, after which everHeld no longer knows it;
// revisionsChanged_ makes the next folderWork write the list anew.
void RememberedStates::rememberRevision(const std::string& revision) {
    if (revision.empty() || heldRevisionSet_.contains(revision)) return;
    heldRevisions_.push_back(revision);
    heldRevisionSet_.insert(revision);
    if (heldRevisions_.size() > keptRevisions) {
        heldRevisionSet_.erase(heldRevisions_.front());
        heldRevisions_.pop_front();
    }
    revisionsChanged_ = true;
}

// A failed read leaves the bytes null and is tried again on the next call.
const FileWriter::Bytes& RememberedStates::bytesOf(State& state) const {
    if (state.bytes || !files_ || state.file.empty()) return state.bytes;
    if (FileRead read = files_->read(folder_ / state.file); read.ok()) state.bytes = share(std::move(*read));
    return state.bytes;
}

// Only the highest-numbered revisions list is kept; every other one goes to gone_ whichever order
// the folder yields them in. nextNumber_ ends past every number seen, so new names never reuse
// one.
void RememberedStates::lookInFolder() const {
    if (folderRead_) return;
    folderRead_ = true;
    std::vector<std::pair<std::uint64_t, State>> found;
    std::optional<std::uint64_t> listNumber;
    for (const OwnFile& file : files_->ownFilesIn(folder_)) {
        const std::string name = file.path.filename().string();
        const std::string_view view = name;
        if (view.starts_with(revisionsPrefix)) {
            const auto number = numberIn(view.substr(revisionsPrefix.size()));
            if (!number) continue;
            nextNumber_ = std::max(nextNumber_, *number + 1);
            if (listNumber && *listNumber > *number) {
                gone_.push_back(name);
                continue;
            }
            if (listNumber) gone_.push_back(revisionsFile_);
            listNumber = number;
            revisionsFile_ = name;
            continue;
        }
        const auto number = numberIn(view.substr(0, numberDigits));
        const std::string_view kind = view.size() >= numberDigits + 3 ? view.substr(numberDigits, 3) : "";
        if (!number || (kind != "-h-" && kind != "-t-")) continue;
        nextNumber_ = std::max(nextNumber_, *number + 1);
        // Its bytes stay on disk until bytesOf reads them; the size comes from the folder listing.
        found.emplace_back(*number, State{std::string(view.substr(numberDigits + 3)), nullptr, kind == "-h-",
                                          static_cast<std::size_t>(file.size), name});
        // Its revision is the store's own, whether or not the list of them was written since.
        const State& state = found.back().second;
        // Pushed to the front: these are older than any revision remembered in this run.
        if (state.held && !state.revision.empty() && heldRevisionSet_.insert(state.revision).second)
            heldRevisions_.push_front(state.revision);
    }
    // Numbers were handed out in order, so this is the order the states were named in.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::deque<State> earlier;
    for (auto& numbered : found) {
        State& state = numbered.second;
        // The file read at start-up, as an earlier run wrote it, is that run's state.
        const auto same = std::find_if(states_.begin(), states_.end(), [&](const State& now) {
            return now.held && state.held && now.file.empty() && !now.revision.empty() &&
                   now.revision == state.revision && now.size == state.size;
        });
        if (same != states_.end()) {
            same->file = state.file;
            continue;
        }
        bytes_ += state.size;
        earlier.push_back(std::move(state));
    }
    // Trimming after the insert may drop the oldest found states, queuing their files for removal.
    states_.insert(states_.begin(), std::make_move_iterator(earlier.begin()),
                   std::make_move_iterator(earlier.end()));
    trim();

    if (revisionsFile_.empty()) return;
    const FileRead list = files_->read(folder_ / revisionsFile_);
    if (!list.ok()) return;
    std::deque<std::string> before;
    std::string_view rest = *list;
    // The list holds one revision per line, oldest first; min keeps a last line without a newline
    // whole.
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string revision(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (!revision.empty() && !heldRevisionSet_.contains(revision)) before.push_back(revision);
    }
    // Walking backwards and pushing to the front keeps the list's order: with "a\nb\n" and b
    // already known, only a goes in, ahead of b.
    for (auto revision = before.rbegin(); revision != before.rend(); ++revision) {
        if (heldRevisions_.size() >= keptRevisions) break;
        heldRevisionSet_.insert(*revision);
        heldRevisions_.push_front(*revision);
    }
}

// Every state of that revision whose bytes can be had, with whether the store held it; an empty
// revision names none.
std::vector<RememberedStates::Named> RememberedStates::named(std::string_view revision) const {
    std::vector<Named> found;
    if (revision.empty()) return found;
    lookInFolder();
    for (State& state : states_)
        if (state.revision == revision)
            if (const FileWriter::Bytes& bytes = bytesOf(state)) found.push_back({bytes, state.held});
    return found;
}

// Non-null only when the revision names a held state other than the newest held one and `file`
// matches no remembered state byte for byte; then the newest held state's bytes.
FileWriter::Bytes RememberedStates::overtaken(const std::string& revision, const std::string& file) const {
    if (revision.empty() || !files_) return nullptr;
    lookInFolder();
    const auto newest =
        std::find_if(states_.rbegin(), states_.rend(), [](const State& state) { return state.held; });
    if (newest == states_.rend() || newest->revision == revision) return nullptr;
    const std::vector<Named> read = named(revision);
    if (std::none_of(read.begin(), read.end(), [](const Named& state) { return state.held; })) return nullptr;
    if (holding(file)) return nullptr;
    return bytesOf(*newest);
}

bool RememberedStates::everHeld(std::string_view revision) const {
    lookInFolder();
    return heldRevisionSet_.contains(std::string(revision));
}

// Zero is the newest; nullopt past the oldest, a null inside where that state's bytes cannot be
// read.
std::optional<FileWriter::Bytes> RememberedStates::newestFirst(std::size_t back) const {
    lookInFolder();
    if (back >= states_.size()) return std::nullopt;
    return bytesOf(states_[states_.size() - 1 - back]);
}

// Newest first; sizes are compared before any file is read.
FileWriter::Bytes RememberedStates::holding(const std::string& bytes) const {
    lookInFolder();
    for (auto state = states_.rbegin(); state != states_.rend(); ++state) {
        if (state->size != bytes.size()) continue;
        if (const FileWriter::Bytes& held = bytesOf(*state); held && *held == bytes) return held;
    }
    return nullptr;
}

// Looks at the last state only, and does not scan the folder.
bool RememberedStates::newestHeldIs(const std::string& bytes) const {
    if (states_.empty() || !states_.back().held || states_.back().size != bytes.size()) return false;
    const FileWriter::Bytes& newest = bytesOf(states_.back());
    return newest && *newest == bytes;
}

// By pointer: no file is read.
bool RememberedStates::heldState(const FileWriter::Bytes& state) const {
    return std::any_of(states_.begin(), states_.end(),
                       [&](const State& known) { return known.held && known.bytes == state; });
}

// The last comparedStates states, oldest first, skipping any that cannot be read.
std::vector<FileWriter::Bytes> RememberedStates::recent() const {
    lookInFolder();
    std::vector<FileWriter::Bytes> found;
    const std::size_t from = states_.size() - std::min(states_.size(), comparedStates);
    for (std::size_t at = from; at < states_.size(); ++at)
        if (const FileWriter::Bytes& bytes = bytesOf(states_[at])) found.push_back(bytes);
    return found;
}

// Every state with bytes but no file gets a name and a write; the save gets the next name, kept in
// saving_ until remember adopts it. With no file system nothing is written or removed.
RememberedStates::FolderWork RememberedStates::folderWork(const FileWriter::Bytes& saving,
                                                          const std::string& revision) {
    FolderWork work;
    if (!files_) return work;
    lookInFolder();
    const auto name = [&](bool held, std::string_view named) {
        return numbered(nextNumber_++) + (held ? "-h-" : "-t-") + std::string(nameable(named));
    };
    for (State& state : states_) {
        if (!state.file.empty() || !state.bytes) continue;
        state.file = name(state.held, state.revision);
        work.written.emplace_back(folder_ / state.file, state.bytes);
    }
    // A save that fails leaves its name to no state; only the last few can be in flight.
    if (saving_.size() >= 8) saving_.pop_front();
    saving_.emplace_back(saving, name(true, revision));
    work.written.emplace_back(folder_ / saving_.back().second, saving);
    if (revisionsChanged_) {
        std::string list;
        for (const std::string& revision : heldRevisions_)
            list += revision + '\n';
        if (!revisionsFile_.empty()) gone_.push_back(revisionsFile_);
        // The old list is removed once the new one is written under a fresh number.
        revisionsFile_ = std::string(revisionsPrefix) + numbered(nextNumber_++);
        work.written.emplace_back(folder_ / revisionsFile_, share(std::move(list)));
        revisionsChanged_ = false;
    }
    for (const std::string& name : gone_)
        work.removed.push_back(folder_ / name);
    gone_.clear();
    return work;
}

} // namespace vesk
