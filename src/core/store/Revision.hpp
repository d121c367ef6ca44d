#pragma once

#include "core/runtime/RandomSource.hpp"

#include <string>
#include <string_view>

namespace vesk {

// A new name for a saved state: 128 random bits in hex, which no other state, on this machine
// or another, will share.
std::string drawRevision(RandomSource& random);

// Whether two documents as Vesk writes them hold the same state, whatever revision each names.
bool sameApartFromRevision(std::string_view a, std::string_view b);

} // namespace vesk
