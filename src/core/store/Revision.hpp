#pragma once

#include "core/model/DocumentCoding.hpp"
#include "core/runtime/RandomSource.hpp"

#include <string>
#include <string_view>

namespace vesk {

// A new name for a saved state: 128 random bits in hex, which no other state, on this machine
// or another, will share.
std::string drawRevision(RandomSource& random);

// Whether `file` holds the state the store wrote as `ours` (its revision at `place`), whatever
// revision the file names: the same bytes but for another revision of the one form, or without
// the revision member at all (a file from before states were named, or from a program that
// dropped the key).
bool sameApartFromRevision(std::string_view file, std::string_view ours, const RevisionPlace& place);

} // namespace vesk
