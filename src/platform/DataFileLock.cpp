#include "platform/DataFileLock.hpp"

#include "core/runtime/MainQueue.hpp"
#include "core/runtime/StandardError.hpp"
#include "platform/AccountAccess.hpp"
#include "platform/InotifyFolderWatcher.hpp"
#include "platform/PosixFileSystem.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace vesk {

namespace {

// Errors that say the file system cannot lock at all, as opposed to this file being unusable.
bool meansNoLocks(int error) {
    return error == EROFS || error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
}

// Why the lock file at hand cannot be used.
std::string reasonOf(int error) {
    // A link is never opened (below): the system's "Too many levels of symbolic links" says less.
    if (error == ELOOP) return "it is a symbolic link, which is not followed";
    return std::error_code(error, std::generic_category()).message();
}

DataFileLock::NotHeld failure(int error) {
    return {{reasonOf(error)},
            meansNoLocks(error) ? DataFileLock::Status::noLocks : DataFileLock::Status::failed,
            std::nullopt};
}

// The lock file, never through a symbolic link: one planted there would have the lock taken on
// a file of someone else's choosing; never waiting on a named pipe planted there either. An
// existing one that may not be written (left by root, or on a read-only file system) locks as
// well when it can be read.
UniqueFd openLockFile(const std::filesystem::path& path) {
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (fd.valid() || (errno != EACCES && errno != EROFS)) return fd;
    const int error = errno;
    UniqueFd readOnly(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!readOnly.valid()) errno = error;
    return readOnly;
}

// Takes the lock on `fd` without waiting; errno tells why not.
bool lockAt(int fd) {
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

// After the file went: a folder being removed whole (`rm -r`) is gone first, rather than kept
// from going by the new file. Counted from the first event, not pushed back by later ones: a
// program that opens and closes the file more often would put the retake off for ever.
constexpr double retakeDelaySeconds = 1.0;

} // namespace

std::filesystem::path DataFileLock::lockPath(const std::filesystem::path& dataFile) {
    return resolveOwnLinks(dataFile).string() + ".lock";
}

DataFileLock::Attempt DataFileLock::acquire(const std::filesystem::path& dataFile) {
    const auto path = lockPath(dataFile);
    const auto folder = path.parent_path();
    const auto made = makeFolders(folder);
    if (!made) return NotHeld{{made.reason()}, Status::noFolder, std::nullopt};
    struct stat there {};
    const bool fileThere = ::lstat(path.c_str(), &there) == 0;
    UniqueFd fd = openLockFile(path);
    if (!fd.valid()) {
        const int error = errno;
        removeMadeFolders(*made);
        if (error == EACCES && !fileThere)
            return NotHeld{{reasonOf(error)}, Status::folderLocked, std::nullopt};
        return failure(error);
    }
    if (!lockAt(fd.get())) {
        if (errno == EWOULDBLOCK) return NotHeld{{}, Status::heldElsewhere, LockHolder::of(fd.get())};
        return failure(errno);
    }
    // A Vesk whose lock file was removed a moment ago holds the lock on the removed file until it
    // has made and locked a new one: this start, which made the file, is refused all the same,
    // and leaves nothing. Only then is the system's list of locks read, which takes tens of
    // milliseconds on a busy machine: a lock file left by an earlier run is the common start.
    if (auto holder = fileThere ? std::nullopt : LockHolder::ofRemovedAt(fd.get())) {
        ::unlink(path.c_str());
        removeMadeFolders(*made);
        return NotHeld{{}, Status::heldElsewhere, std::move(holder)};
    }
    // A lock file left from before the folder was closed to writing: nothing could be saved.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0 && errno == EACCES)
        return NotHeld{{reasonOf(EACCES)}, Status::folderLocked, std::nullopt};
    return std::unique_ptr<DataFileLock>(new DataFileLock(std::move(fd), path));
}

DataFileLock::DataFileLock(UniqueFd fd, std::filesystem::path path)
    : fd_(std::move(fd)), path_(std::move(path)) {}

DataFileLock::~DataFileLock() = default;

void DataFileLock::keepInPlace(MainQueue& queue) {
    if (watcher_) return;
    queue_ = &queue;
    // The file leaving its place (its name removed, or renamed away or over) and every close by
    // another program, after which a lock it held may be free, all show there. Closes after only
    // reading too: flock(1) and other scripts lock a file they open read-only.
    watcher_ = std::make_unique<InotifyFolderWatcher>(queue, InotifyFolderWatcher::Closes::all);
    const bool watched = watcher_->watch(path_.parent_path(), [this](const std::vector<std::string>&) {
        if (!retakeSoon_) queue_->debounce(retakeSoon_, retakeDelaySeconds, [this] { retake(); });
    });
    if (!watched) watcher_.reset();
}

void DataFileLock::sayWhereOthersHaveAHand() const {
    struct stat info {};
    if (::stat(path_.parent_path().c_str(), &info) == 0)
        if (const auto hand = otherAccountsHand(info))
            sayOnStderr("the data folder " + path_.parent_path().string() + " " + *hand +
                        ", so another account can remove or replace the data file there");
    if (::fstat(fd_.get(), &info) == 0)
        if (const auto hand = otherAccountsHand(info))
            sayOnStderr("the lock file " + path_.string() + " " + *hand +
                        ", so another account can keep Vesk from locking it");
}

bool DataFileLock::inPlace(int fd) const {
    struct stat held {};
    struct stat there {};
    return ::fstat(fd, &held) == 0 && held.st_nlink > 0 && ::lstat(path_.c_str(), &there) == 0 &&
           there.st_dev == held.st_dev && there.st_ino == held.st_ino;
}

void DataFileLock::retake() {
    if (inPlace(fd_.get())) return;
    if (!inPlace(waiting_.get())) {
        PosixFileSystem().createDirectories(path_.parent_path());
        struct stat there {};
        waitingMade_ = ::lstat(path_.c_str(), &there) != 0;
        waiting_ = openLockFile(path_);
        if (!waiting_.valid()) {
            const int error = errno;
            // Something there that cannot be locked: said once for as long as it stays, since a
            // second `vesk` meanwhile finds this one by its socket alone.
            if (!waitingMade_ && !std::exchange(unusableSaid_, true))
                sayOnStderr(path_.string() + " was replaced by what cannot be locked (" + reasonOf(error) +
                            "); it is made and locked again once that is gone");
            return;
        }
    }
    if (!lockAt(waiting_.get())) return;
    fd_ = std::move(waiting_);
    unusableSaid_ = false;
    if (waitingMade_) {
        sayOnStderr(path_.string() + " was removed; made and locked again");
        return;
    }
    struct stat info {};
    const auto hand = ::fstat(fd_.get(), &info) == 0 ? otherAccountsHand(info) : std::nullopt;
    sayOnStderr(path_.string() + " was replaced by another file" + (hand ? ", which " + *hand : "") +
                "; locked that one");
}

} // namespace vesk
