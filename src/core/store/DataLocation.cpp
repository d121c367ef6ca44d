/*
 * Works out where the data file lives from environment lookups: TARNEL_DATA when it is set and not
 * empty, otherwise Vesk/data.json under the XDG data home, with a copy brought forward from the
 * old Tarnel folder. chosenDataFile compares the two answers by running dataFilePath again with
 * TARNEL_DATA hidden. stateFolder draws a folder name from the file's normalized path.
 * resolveDataFile walks the path one component at a time, so the caller's LinkCheck sees each
 * symbolic link before it is followed.
 */
#include "core/store/DataLocation.hpp"

#include "core/runtime/HashedName.hpp"

#include <system_error>
#include <vector>

namespace vesk {

namespace {

std::optional<std::string> nonEmpty(const EnvironmentLookup& environment, std::string_view name) {
    auto value = environment(name);
    // A variable that is missing stays nullopt as it is; only one that is set but empty is turned
    // into nothing here.
    if (value && value->empty()) return std::nullopt;
    return value;
}

std::filesystem::path madeAbsolute(const std::filesystem::path& path) {
    std::error_code error;
    auto result = std::filesystem::absolute(path, error);
    // When the absolute form cannot be made, the path comes back as given rather than as a
    // failure.
    return error ? path : result;
}

Result<std::filesystem::path> dataHome(const EnvironmentLookup& environment) {
    if (auto home = xdgHome(XdgHome::data, environment)) return *home;
    return Failure{"no place for the data file: neither XDG_DATA_HOME nor HOME is an absolute path, and "
                   "TARNEL_DATA is not set"};
}

} // namespace

Result<std::filesystem::path> dataFilePath(const EnvironmentLookup& environment) {
    // An empty TARNEL_DATA counts as unset: as a path it names no file, and every save would fail.
    if (auto given = nonEmpty(environment, "TARNEL_DATA")) {
        // "data/" names a folder: the file would take the folder's own name beside it.
        const std::filesystem::path file = *given;
        if (const auto name = file.filename(); name.empty() || name == "." || name == "..")
            return Failure{"TARNEL_DATA names a folder (" + *given + "), not a file"};
        return madeAbsolute(file);
    }
    auto home = dataHome(environment);
    if (!home) return home;
    return *home / "Vesk" / "data.json";
}

std::optional<std::filesystem::path> stateFolder(const EnvironmentLookup& environment,
                                                 const std::filesystem::path& dataFile) {
    const auto home = xdgHome(XdgHome::state, environment);
    if (!home) return std::nullopt;
    // Normalizing first gives "/a/./data.json" and "/a/data.json" one and the same state folder.
    return *home / "Vesk" / "states" / hashedName(dataFile.lexically_normal().string());
}

std::filesystem::path chosenDataFile(const EnvironmentLookup& environment) {
    const auto given = dataFilePath(environment);
    // The same lookup with TARNEL_DATA hidden gives the place the file would have by default.
    const auto fallback = dataFilePath(
        [&](std::string_view name) { return name == "TARNEL_DATA" ? std::nullopt : environment(name); });
    // With TARNEL_DATA=/h/.local/share/Vesk/data.json and XDG_DATA_HOME=/h/.local/share the two
    // match, so the empty path comes back, as it does for a TARNEL_DATA that fails.
    if (!given || (fallback && given->lexically_normal() == fallback->lexically_normal())) return {};
    return given->lexically_normal();
}

std::filesystem::path resolveDataFile(const std::filesystem::path& dataFile, const LinkCheck& follows) {
    // The kernel gives up after 40 links in one path; so does this.
    constexpr int maxLinks = 40;
    const auto given = madeAbsolute(dataFile);
    // Component by component, as the kernel walks a path, so that every link on the way is
    // looked at, a folder's included; what is left to walk, last component first.
    std::vector<std::filesystem::path> left;
    const auto walk = [&left](const std::filesystem::path& path) {
        // Parts are pushed last first, so back() is always the next component to walk.
        for (auto part = path.end(); part != path.begin();)
            if (!(--part)->empty()) left.push_back(*part);
    };
    walk(given.relative_path());
    std::filesystem::path path = given.root_path();
    int links = 0;
    std::error_code error;
    while (!left.empty()) {
        const std::filesystem::path part = std::move(left.back());
        left.pop_back();
        if (part == ".") continue;
        if (part == "..") {
            // ".." is taken lexically from the part already resolved, so after a link it steps out
            // of the link target's folder, not the link's own.
            path = path.parent_path();
            continue;
        }
        const auto next = path / part;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(next, error))) {
            path = next;
            continue;
        }
        if (!follows(next)) return next;
        const auto target = std::filesystem::read_symlink(next, error);
        // An unreadable link, or more than 40 links in all, returns the absolute path as given.
        if (error || ++links > maxLinks) return given;
        // A relative target is walked from the link's folder, as path has not yet taken the link's
        // name: for /a/b pointing to c the walk goes on at /a/c.
        if (target.is_absolute()) path = target.root_path();
        walk(target.relative_path());
    }
    return path;
}

Result<std::filesystem::path> locateDataFile(const EnvironmentLookup& environment, FileSystem& files) {
    auto result = dataFilePath(environment);
    if (!result || nonEmpty(environment, "TARNEL_DATA")) return result;
    // Reaching here, dataFilePath succeeded without TARNEL_DATA, so dataHome holds a value.
    const auto legacy = *dataHome(environment) / "Tarnel" / "data.json";
    // The copy is made only while the new file is missing, so it never overwrites a file already
    // at the new place.
    if (!files.exists(*result) && files.exists(legacy)) {
        files.createDirectories(result->parent_path());
        files.copy(files.resolve(legacy), *result);
    }
    return result;
}

} // namespace vesk
