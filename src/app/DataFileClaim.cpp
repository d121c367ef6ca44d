#include "app/DataFileClaim.hpp"

#include "core/runtime/StandardError.hpp"

#include <unistd.h>

namespace vesk {

namespace {

using Outcome = DataFileClaim::Outcome;

Outcome besideRunning(const std::filesystem::path& dataFile, const std::string& why = {}) {
    sayOnStderr("another Vesk is already running on " + dataFile.string() + why);
    return Outcome::refused;
}

// A process other than a Vesk of this account holds the lock: another account's Vesk in a shared
// folder, or any other program.
Outcome heldByOther(const LockHolder& holder, const std::string& lockFile,
                    const std::filesystem::path& dataFile) {
    sayOnStderr(lockFile + " is locked by " + holder.describe() + "; not starting, since it may be writing " +
                dataFile.string());
    return Outcome::refused;
}

bool ownVesk(const LockHolder& holder) {
    return holder.uid == ::getuid() && (holder.sameProgram || holder.command == "vesk");
}

// Asks the Vesk that holds the lock to toggle its tarnel.
Outcome askRunning(const ToggleSocket::Place& place, const std::filesystem::path& dataFile) {
    if (!place) return besideRunning(dataFile, ", and it cannot be asked to open: " + place.reason());
    switch (ToggleSocket::send(*place)) {
    case ToggleSocket::Answer::taken:
        return Outcome::handedOver;
    case ToggleSocket::Answer::silent:
        sayOnStderr("the Vesk running on " + dataFile.string() + " did not answer");
        return Outcome::refused;
    case ToggleSocket::Answer::none:
        break;
    }
    return besideRunning(dataFile);
}

} // namespace

DataFileClaim DataFileClaim::settle(DataFileLock::Attempt attempt, const std::filesystem::path& dataFile,
                                    const std::optional<std::string>& runtimeFolder, bool handOver,
                                    MainQueue& queue, std::function<void()> toggle) {
    DataFileClaim claim;
    const ToggleSocket::Place place = ToggleSocket::placeFor(runtimeFolder, dataFile);
    const auto lockPath = DataFileLock::lockPath(dataFile);
    const std::string lockFile = lockPath.string();
    const auto status = attempt ? std::nullopt : std::optional(attempt.failure().status);
    if (status == DataFileLock::Status::noFolder || status == DataFileLock::Status::folderLocked) {
        sayOnStderr("the data folder " + lockPath.parent_path().string() + " cannot be " +
                    (status == DataFileLock::Status::noFolder ? "made" : "written") + " (" +
                    attempt.reason() + "); not starting, since nothing could be saved there");
        return claim;
    }
    // A Vesk that answers on the file's socket is writing it, whatever the lock says: where the
    // file system has no locks, or its lock file was taken away or replaced (and maybe locked).
    if (place && ToggleSocket::listening(*place)) {
        claim.outcome = handOver ? askRunning(place, dataFile) : besideRunning(dataFile);
        return claim;
    }
    if (status == DataFileLock::Status::heldElsewhere) {
        if (const auto& holder = attempt.failure().holder; holder && !ownVesk(*holder))
            claim.outcome = heldByOther(*holder, lockFile, dataFile);
        else
            claim.outcome = handOver ? askRunning(place, dataFile) : besideRunning(dataFile);
        return claim;
    }
    if (status == DataFileLock::Status::failed) {
        sayOnStderr("the lock file " + lockFile + " cannot be taken: " + attempt.reason() +
                    "; not starting, since another program may be writing " + dataFile.string());
        return claim;
    }
    if (attempt) {
        claim.lock = std::move(*attempt);
        claim.lock->keepInPlace(queue);
        claim.lock->sayWhereOthersHaveAHand();
    } else {
        sayOnStderr(lockFile + " cannot be locked on this file system (" + attempt.reason() +
                    "): running unlocked, nothing keeps a second Vesk from writing " + dataFile.string() +
                    " too");
    }
    claim.outcome = Outcome::ours;
    const std::string noSocket = "running vesk again will not open this Vesk: ";
    if (!place) {
        sayOnStderr(noSocket + place.reason());
        return claim;
    }
    // Requests wait in the socket until the event loop runs, after the start-up.
    auto socket = ToggleSocket::listen(*place, queue, std::move(toggle));
    if (socket)
        claim.socket = std::move(*socket);
    else
        sayOnStderr(noSocket + "cannot listen at " + place->string() + ": " + socket.reason());
    return claim;
}

} // namespace vesk
