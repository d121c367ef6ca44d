#include "platform/LockHolder.hpp"

#include "platform/AccountAccess.hpp"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

namespace vesk {

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <typename Number> bool parse(std::string_view text, Number& value, int base) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

// The flocks of /proc/locks text `locks` on files of `device`: each holder and its file's inode.
std::vector<std::pair<pid_t, ino_t>> flocksOn(std::string_view locks, dev_t device) {
    std::vector<std::pair<pid_t, ino_t>> held;
    std::istringstream lines{std::string(locks)};
    for (std::string line; std::getline(lines, line);) {
        // "1: FLOCK  ADVISORY  WRITE 4242 fd:01:123456 0 EOF": the device's major and minor number
        // in hexadecimal, the inode in decimal; a waiter's line has "->" after the number and
        // holds nothing.
        std::istringstream words(line);
        const std::vector<std::string> w{std::istream_iterator<std::string>(words),
                                         std::istream_iterator<std::string>()};
        if (w.size() < 6 || w[1] != "FLOCK") continue;
        const std::string_view where = w[5];
        const auto first = where.find(':');
        const auto second = where.find(':', first + 1);
        if (first == std::string_view::npos || second == std::string_view::npos) continue;
        pid_t pid = 0;
        unsigned high = 0;
        unsigned low = 0;
        ino_t inode = 0;
        if (parse(std::string_view(w[4]), pid, 10) && pid > 0 && parse(where.substr(0, first), high, 16) &&
            parse(where.substr(first + 1, second - first - 1), low, 16) &&
            parse(where.substr(second + 1), inode, 10) && high == major(device) && low == minor(device))
            held.emplace_back(pid, inode);
    }
    return held;
}

std::optional<LockHolder> holderOf(pid_t pid) {
    const std::string process = "/proc/" + std::to_string(pid);
    struct stat owner {};
    if (::stat(process.c_str(), &owner) != 0) return std::nullopt;
    std::string command = readAll(process + "/comm");
    if (!command.empty() && command.back() == '\n') command.pop_back();
    std::error_code error;
    const auto program = std::filesystem::read_symlink(process + "/exe", error);
    const bool same = !error && program == std::filesystem::read_symlink("/proc/self/exe", error) && !error;
    return LockHolder{pid, owner.st_uid, command, same};
}

} // namespace

std::optional<pid_t> LockHolder::inLocks(std::string_view locks, dev_t device, ino_t inode) {
    for (const auto& [pid, held] : flocksOn(locks, device))
        if (held == inode) return pid;
    return std::nullopt;
}

std::optional<LockHolder> LockHolder::of(int fd) {
    struct stat file {};
    if (::fstat(fd, &file) != 0) return std::nullopt;
    const auto pid = inLocks(readAll("/proc/locks"), file.st_dev, file.st_ino);
    if (!pid) return std::nullopt;
    return holderOf(*pid);
}

std::optional<LockHolder> LockHolder::ofRemovedAt(int fd) {
    struct stat file {};
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    if (error || ::fstat(fd, &file) != 0) return std::nullopt;
    // How the system names a file open at a path that no longer leads to it.
    const std::filesystem::path removed = path.string() + " (deleted)";
    for (const auto& [pid, inode] : flocksOn(readAll("/proc/locks"), file.st_dev)) {
        if (inode == file.st_ino) continue;
        // Another account's processes do not show their files: only this account's are found. A
        // process that ends meanwhile ends the listing, never with an exception.
        std::error_code listing;
        for (std::filesystem::directory_iterator open("/proc/" + std::to_string(pid) + "/fd", listing), end;
             !listing && open != end; open.increment(listing)) {
            struct stat held {};
            if (std::filesystem::read_symlink(open->path(), error) == removed &&
                ::stat(open->path().c_str(), &held) == 0 && held.st_dev == file.st_dev &&
                held.st_ino == inode)
                return holderOf(pid);
        }
    }
    return std::nullopt;
}

std::string LockHolder::describe() const {
    return (command.empty() ? "a process" : command) + " (process " + std::to_string(pid) +
           ") of the account " + accountName(uid);
}

} // namespace vesk
