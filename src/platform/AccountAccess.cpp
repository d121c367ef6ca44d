/*
 * Turns an account number into a name and says, in words a person reads, how accounts other than
 * the user and root could change a file or folder described by its stat data.
 */
#include "platform/AccountAccess.hpp"

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace vesk {

std::string accountName(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // With no entry for `uid`, or an entry too large for the buffer, `found` stays null or the
    // call fails, and the number is returned instead, e.g. "1001".
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->pw_name;
    return std::to_string(uid);
}

std::optional<std::string> otherAccountsHand(const struct stat& info) {
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        return "belongs to the account " + accountName(info.st_uid);
    const bool keepsNamesApart = S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0;
    if ((info.st_mode & S_IWOTH) != 0 && !keepsNamesApart) return "can be written by every account";
    return std::nullopt;
}

} // namespace vesk
