#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

// Reads one variable of the process environment; nothing when it is not set. Every variable
// Vesk reads goes through one of these, which main reads the real environment with and hands
// to what needs it, and README.md lists each with what it does.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The user's base folders of the XDG rules.
enum class XdgHome { data, config, state };

// $XDG_DATA_HOME, $XDG_CONFIG_HOME or $XDG_STATE_HOME when absolute (the rules ignore a relative
// one), otherwise ~/.local/share, ~/.config or ~/.local/state under an absolute $HOME; nothing
// without either.
std::optional<std::filesystem::path> xdgHome(XdgHome which, const EnvironmentLookup& environment);

} // namespace vesk
