/*
 * Finds the user's XDG base folders: the variable when it holds an absolute path, otherwise a
 * fixed folder under an absolute HOME, otherwise nothing. Both go through absoluteFolder, so an
 * empty or relative HOME also gives nothing.
 */
#include "core/runtime/Environment.hpp"

namespace vesk {

namespace {

std::optional<std::filesystem::path> absoluteFolder(const EnvironmentLookup& environment,
                                                    std::string_view name) {
    const auto value = environment(name);
    // An empty or relative value counts as unset, so the caller falls back.
    if (!value || value->empty() || !std::filesystem::path(*value).is_absolute()) return std::nullopt;
    return std::filesystem::path(*value);
}

} // namespace

std::optional<std::filesystem::path> xdgHome(XdgHome which, const EnvironmentLookup& environment) {
    const char* variable = which == XdgHome::data     ? "XDG_DATA_HOME"
                           : which == XdgHome::config ? "XDG_CONFIG_HOME"
                                                      : "XDG_STATE_HOME";
    if (auto folder = absoluteFolder(environment, variable)) return folder;
    const auto home = absoluteFolder(environment, "HOME");
    if (!home) return std::nullopt;
    // Only config sits directly under HOME; data and state share ".local".
    if (which == XdgHome::config) return *home / ".config";
    return *home / ".local" / (which == XdgHome::data ? "share" : "state");
}

} // namespace vesk
