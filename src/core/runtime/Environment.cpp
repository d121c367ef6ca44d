#include "core/runtime/Environment.hpp"

namespace vesk {

namespace {

std::optional<std::filesystem::path> absoluteFolder(const EnvironmentLookup& environment,
                                                    std::string_view name) {
    const auto value = environment(name);
    if (!value || value->empty() || !std::filesystem::path(*value).is_absolute()) return std::nullopt;
    return std::filesystem::path(*value);
}

} // namespace

std::optional<std::filesystem::path> xdgHome(XdgHome which, const EnvironmentLookup& environment) {
    const bool data = which == XdgHome::data;
    if (auto folder = absoluteFolder(environment, data ? "XDG_DATA_HOME" : "XDG_CONFIG_HOME")) return folder;
    if (auto home = absoluteFolder(environment, "HOME"))
        return data ? *home / ".local" / "share" : *home / ".config";
    return std::nullopt;
}

} // namespace vesk
