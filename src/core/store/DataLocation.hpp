#pragma once

#include "core/runtime/Environment.hpp"
#include "core/runtime/FileSystem.hpp"
#include "core/runtime/Result.hpp"

#include <filesystem>
#include <functional>
#include <optional>

namespace vesk {

// Where the data file lives: $TARNEL_DATA when it is set and not empty, otherwise
// <data home>/Vesk/data.json, where the data home is xdgHome's; why not, without either.
// A file found only at the old <data home>/Tarnel/data.json is copied to the new place once;
// the old file stays. Errors of that copy are ignored.
Result<std::filesystem::path> locateDataFile(const EnvironmentLookup& environment, FileSystem& files);
// The same place, without looking for the old file.
Result<std::filesystem::path> dataFilePath(const EnvironmentLookup& environment);
// The file $TARNEL_DATA names, made absolute, when it is not the place the file has without
// it; empty otherwise.
std::filesystem::path chosenDataFile(const EnvironmentLookup& environment);
// The folder where the states of `dataFile` (resolved) an edit may name are kept between runs:
// <state home>/Vesk/states/<a name drawn from the file's path>, where the state home is
// xdgHome's; nothing without one.
std::optional<std::filesystem::path> stateFolder(const EnvironmentLookup& environment,
                                                 const std::filesystem::path& dataFile);
// Whether a symbolic link may be followed: one another account could have planted is not.
using LinkCheck = std::function<bool(const std::filesystem::path& link)>;

// The file that `dataFile` names once every symbolic link on the way is followed, its own
// included, even when the file at the end does not exist yet: what saves replace, what the
// lock and the watch are about. Absolute; a loop of links leaves the path as given. A link that
// `follows` refuses ends the way: the path is that link's own, with nothing after it.
std::filesystem::path resolveDataFile(const std::filesystem::path& dataFile, const LinkCheck& follows);

} // namespace vesk
