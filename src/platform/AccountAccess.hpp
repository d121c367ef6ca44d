#pragma once

#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace vesk {

// The name of the account `uid`, or its number where the system knows no name.
std::string accountName(uid_t uid);

// How other accounts can change what `info` describes, as a person reads it: "belongs to the
// account bob" when it is neither the user's nor root's, "can be written by every account" when
// it can (a folder whose sticky bit keeps each account's names its own aside); nothing otherwise.
std::optional<std::string> otherAccountsHand(const struct stat& info);

} // namespace vesk
