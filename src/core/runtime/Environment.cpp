#include "core/runtime/Environment.hpp"

#include <cstdlib>

namespace vesk {

namespace {

std::optional<std::filesystem::path> absoluteFolder(const EnvironmentLookup& environment,
                                                    std::string_view name) {
    const auto value = environment(name);
    if (!value || value->empty() || !std::filesystem::path(*value).is_absolute()) return std::nullopt;
    return std::filesystem::path(*value);
}

} // namespace

EnvironmentLookup processEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

std::optional<std::filesystem::path> xdgHome(XdgHome which, const EnvironmentLookup& environment) {
    const bool data = which == XdgHome::data;
    if (auto folder = absoluteFolder(environment, data ? "XDG_DATA_HOME" : "XDG_CONFIG_HOME")) return folder;
    if (auto home = absoluteFolder(environment, "HOME"))
        return data ? *home / ".local" / "share" : *home / ".config";
    return std::nullopt;
}

} // namespace vesk
