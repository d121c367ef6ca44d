#pragma once

#include "core/runtime/Result.hpp"
#include "core/runtime/Subscription.hpp"
#include "platform/LockHolder.hpp"
#include "platform/UniqueFd.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vesk {

class FolderWatcher;
class MainQueue;

// Keeps a second program from writing the same data file: the two would overwrite each
// other's saves. An exclusive lock on "<data file>.lock" beside the file that the data file's
// path resolves to (so that a link and its target share it), held while the object lives and
// dropped by the system when the process ends, however it ends. A lock file removed (by hand,
// or with the data folder) or replaced while it is held is made and taken again once kept in
// place; until then, a start on the file finds this lock on the file that went.
class DataFileLock {
  public:
    // Why the lock is not ours: with the reason, unless another process has it.
    struct NotHeld : Failure {
        enum class Status {
            heldElsewhere, // another process has it
            noLocks,       // the file system cannot lock (read-only, or without locks)
            failed,        // the lock file cannot be used: whether another holds it is unknown
            noFolder,      // the folder it goes in cannot be made: nothing can be kept there
            folderLocked,  // nor written: nothing could be saved there
        };
        Status status = Status::failed;
        std::optional<LockHolder> holder; // who has it, when the system tells
    };
    using Status = NotHeld::Status;
    using Attempt = Result<std::unique_ptr<DataFileLock>, NotHeld>;

    static Attempt acquire(const std::filesystem::path& dataFile);
    static std::filesystem::path lockPath(const std::filesystem::path& dataFile);
    ~DataFileLock();
    DataFileLock(const DataFileLock&) = delete;
    DataFileLock& operator=(const DataFileLock&) = delete;

    // From now on, in the event loop: whenever the lock file leaves its place, a new one is made
    // there (and its folder, if that went too) and locked, as soon as no one else holds it. The
    // lock file's folder is watched, so any change there has the place looked at.
    void keepInPlace(MainQueue& queue);
    // Says on standard error when another account can take the data file or its lock away: the
    // lock file's folder or the lock file is another account's, or every account may write it.
    void sayWhereOthersHaveAHand() const;

  private:
    DataFileLock(UniqueFd fd, std::filesystem::path path);
    // Whether `fd` is the file at path_.
    bool inPlace(int fd) const;
    void retake();

    UniqueFd fd_;
    std::filesystem::path path_;
    // The file now in the place, open but not locked while another process holds it: kept open,
    // so that no close of ours tells the watch anything.
    UniqueFd waiting_;
    bool waitingMade_ = false; // by this Vesk, rather than put there by another program
    MainQueue* queue_ = nullptr;
    std::unique_ptr<FolderWatcher> watcher_;
    Subscription retakeSoon_;
    bool unusableSaid_ = false;
};

} // namespace vesk
