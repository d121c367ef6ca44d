#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace vesk {

// Sixteen hexadecimal digits drawn from `text` (FNV-1a): the same text gives the same name in
// every run, so that a data file's path names its own socket or folder among others'.
inline std::string hashedName(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : text)
        hash = (hash ^ byte) * 1099511628211ull;
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

} // namespace vesk
