#include "core/store/RememberedStates.hpp"

#include <algorithm>

namespace vesk {

namespace {

// Enough for hundreds of states of an ordinary file and two of a very large one; the newest
// stays whatever its size.
constexpr std::size_t keptBytes = std::size_t{32} << 20;
constexpr std::size_t keptStates = 512;
// An edit that names no known state is compared with this many, each decoded.
constexpr std::size_t comparedStates = 8;

} // namespace

void RememberedStates::remember(State state) {
    if (!state.bytes) return;
    if (!states_.empty() && *states_.back().bytes == *state.bytes) return;
    bytes_ += state.bytes->size();
    states_.push_back(std::move(state));
    while (states_.size() > 1 && (states_.size() > keptStates || bytes_ > keptBytes)) {
        bytes_ -= states_.front().bytes->size();
        states_.pop_front();
    }
}

void RememberedStates::rememberHeld(DocumentNames names, FileWriter::Bytes document) {
    remember({names.revision, std::move(document), true});
    held_ = std::move(names);
}

void RememberedStates::rememberTakenIn(std::string revision, FileWriter::Bytes document,
                                       const FileWriter::Bytes& earlierWrite) {
    const auto replaced = std::find_if(states_.begin(), states_.end(), [&](const State& state) {
        return !state.held && state.bytes == earlierWrite;
    });
    if (earlierWrite && replaced != states_.end()) {
        bytes_ -= replaced->bytes->size();
        states_.erase(replaced);
    }
    remember({std::move(revision), std::move(document), false});
}

std::vector<RememberedStates::Named> RememberedStates::named(std::string_view revision) const {
    std::vector<Named> found;
    if (revision.empty()) return found;
    for (const State& state : states_)
        if (state.revision == revision) found.push_back({state.bytes, state.held});
    return found;
}

std::vector<FileWriter::Bytes> RememberedStates::newestFirst() const {
    std::vector<FileWriter::Bytes> found;
    found.reserve(states_.size());
    for (auto state = states_.rbegin(); state != states_.rend(); ++state)
        found.push_back(state->bytes);
    return found;
}

FileWriter::Bytes RememberedStates::holding(const std::string& bytes) const {
    const auto found = std::find_if(states_.rbegin(), states_.rend(), [&](const State& state) {
        return state.bytes->size() == bytes.size() && *state.bytes == bytes;
    });
    return found == states_.rend() ? nullptr : found->bytes;
}

bool RememberedStates::heldState(const FileWriter::Bytes& state) const {
    return std::any_of(states_.begin(), states_.end(),
                       [&](const State& known) { return known.held && known.bytes == state; });
}

std::vector<FileWriter::Bytes> RememberedStates::recent() const {
    std::vector<FileWriter::Bytes> found;
    const std::size_t from = states_.size() - std::min(states_.size(), comparedStates);
    for (std::size_t at = from; at < states_.size(); ++at)
        found.push_back(states_[at].bytes);
    return found;
}

} // namespace vesk
