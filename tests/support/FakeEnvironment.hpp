#pragma once

#include "core/runtime/Environment.hpp"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace vesk::test {

// An environment of exactly these variables, as main hands the real one down.
inline EnvironmentLookup environmentOf(std::map<std::string, std::string, std::less<>> variables) {
    return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
}

} // namespace vesk::test
