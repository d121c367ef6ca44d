#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace vesk {

// The process that holds a file's lock (flock), as the system tells it to anyone: its number,
// its account and its command name. A refusal to start then names who is in the way.
struct LockHolder {
    pid_t pid = 0;
    uid_t uid = 0;
    std::string command;
    bool sameProgram = false; // runs the program this process runs

    // The holder of the lock on the file open at `fd`, when /proc tells.
    static std::optional<LockHolder> of(int fd);
    // A process of this account that holds the lock on a file that was at the path of the file
    // open at `fd` until it was removed or replaced: a Vesk whose lock file went a moment ago.
    static std::optional<LockHolder> ofRemovedAt(int fd);
    // The process of /proc/locks text `locks` that holds the flock on (`device`, `inode`).
    static std::optional<pid_t> inLocks(std::string_view locks, dev_t device, ino_t inode);
    // "vesk (process 4242) of the account bob"
    std::string describe() const;

    bool operator==(const LockHolder&) const = default;
};

} // namespace vesk
