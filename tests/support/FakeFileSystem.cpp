/*
 * Implements FileSystem in memory for tests. Files live in `files_` and folders in `folders_`
 * (always holding "/"), both keyed by the lexically normalised path. Writes and creations need the
 * parent folder to exist and are gated by the injected failures and the optional `capacity`. Every
 * successful change is passed to `onChange` through changed(), and held-open writers in
 * `heldOpen_` follow a file when it is renamed or its name is exchanged.
 */
#include "support/FakeFileSystem.hpp"

namespace vesk::test {

FileRead FakeFileSystem::read(const std::filesystem::path& path) {
    // A folder reports "Is a directory" even when the path is also in `failingReads`.
    if (failingReads.contains(key(path)) || folders_.contains(key(path)))
        return ReadFailure{{folders_.contains(key(path)) ? "Is a directory" : readFailure}, false};
    const auto found = files_.find(key(path));
    // A missing file is the only case whose flag is true.
    if (found == files_.end()) return ReadFailure{{}, true};
    return found->second;
}

bool FakeFileSystem::writeAtomically(const std::filesystem::path& path, std::string_view bytes) {
    const auto target = key(path);
    // fits() still counts the old bytes of the file being overwritten. With a capacity of 15,
    // replacing a 10-byte file with 10 new bytes fails, because only 5 are free.
    if (failAllWrites || failingWrites.contains(target) || !hasFolder(target.parent_path()) ||
        folders_.contains(target) || !fits(bytes.size()))
        return false;
    files_[target] = std::string(bytes);
    ++writes_[target];
    changed(target);
    return true;
}

Replacement FakeFileSystem::replace(const std::filesystem::path& path, std::string_view bytes,
                                    const std::string* expected) {
    const auto target = key(path);
    const auto old = contents(target);
    if (folders_.contains(target)) return NotReplaced{{"Is a directory"}, false};
    // With `exchanges` on, `expected` is not checked at all. With it off, any existing file is
    // refused unless it equals `expected`, and a missing file matches no `expected`.
    if (!exchanges && (expected ? old != *expected : old.has_value())) return NotReplaced{{}, true};
    // Reports the `failure` text whatever made the write fail, a missing folder included.
    if (!writeAtomically(target, bytes)) return NotReplaced{{failure}, false};
    if (!exchanges || !old) return Replaced{};
    // The old bytes stay beside the file under a hidden name, e.g. "/d/.data.json.tmp-fake-1" for
    // "/d/data.json". This is neither counted as a write nor told to onChange.
    auto displaced = target.parent_path() /
                     ("." + target.filename().string() + ".tmp-fake-" + std::to_string(++displacedCount_));
    files_[displaced] = *old;
    if (heldOpen_.erase(target)) heldOpen_.insert(displaced);
    return Replaced{std::move(displaced)};
}

bool FakeFileSystem::remove(const std::filesystem::path& path) {
    // Only files are removed. A folder path returns false.
    if (files_.erase(key(path)) == 0) return false;
    changed(key(path));
    return true;
}

FileCreation FakeFileSystem::createNew(const std::filesystem::path& path, std::string_view bytes,
                                       const std::filesystem::path&, Lasting) {
    const auto target = key(path);
    // Checked before injected failures, so an existing path reports "File exists" even when all
    // writes fail. A folder counts as existing.
    if (exists(target)) return Failure{"File exists"};
    if (failAllWrites || failingWrites.contains(target) || !hasFolder(target.parent_path()) ||
        !fits(bytes.size()))
        return Failure{failure};
    files_[target] = std::string(bytes);
    changed(target);
    return {};
}

FileCreation FakeFileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    const auto source = key(from);
    const auto target = key(to);
    // Never overwrites: an existing target fails before the source is looked up. Only the target
    // is passed to onChange.
    if (exists(target)) return Failure{"File exists"};
    const auto found = files_.find(source);
    if (found == files_.end()) return Failure{"No such file or directory"};
    if (!hasFolder(target.parent_path())) return Failure{"No such file or directory"};
    files_[target] = std::move(found->second);
    files_.erase(source);
    if (heldOpen_.erase(source)) heldOpen_.insert(target);
    changed(target);
    return {};
}

std::optional<bool> FakeFileSystem::isOpenForWriting(const std::filesystem::path& path) {
    if (cannotTell) return std::nullopt;
    return heldOpen_.contains(key(path));
}

void FakeFileSystem::close(const std::filesystem::path& path) {
    heldOpen_.erase(key(path));
    // Reports a change even if the path was not held open.
    changed(key(path));
}

bool FakeFileSystem::createDirectories(const std::filesystem::path& folder) {
    const auto target = key(folder);
    // An existing folder succeeds even with `failFolderCreation` set.
    if (hasFolder(target)) return true;
    if (failFolderCreation) return false;
    // The loop stops at "/" because the root is its own parent, and at an empty path for relative
    // input. Any ancestor that is a file fails the call.
    for (auto part = target; !part.empty() && part != part.parent_path(); part = part.parent_path()) {
        if (files_.contains(part)) return false;
    }
    for (auto part = target; !part.empty() && part != part.parent_path(); part = part.parent_path())
        folders_.insert(part);
    return true;
}

bool FakeFileSystem::exists(const std::filesystem::path& path) {
    const auto target = key(path);
    return files_.contains(target) || folders_.contains(target);
}

// Set-up only: ignores injected failures and capacity and is not counted by writeCount.
void FakeFileSystem::put(const std::filesystem::path& path, std::string bytes) {
    const auto target = key(path);
    for (auto part = target.parent_path(); !part.empty() && part != part.parent_path();
         part = part.parent_path())
        folders_.insert(part);
    files_[target] = std::move(bytes);
    changed(target);
}

std::optional<std::string> FakeFileSystem::contents(const std::filesystem::path& path) const {
    const auto found = files_.find(key(path));
    if (found == files_.end()) return std::nullopt;
    return found->second;
}

bool FakeFileSystem::hasFolder(const std::filesystem::path& folder) const {
    return folders_.contains(key(folder));
}

bool FakeFileSystem::removeFolder(const std::filesystem::path& folder) {
    const auto target = key(folder);
    for (const auto& [path, bytes] : files_)
        if (path.parent_path() == target) return false;
    for (const auto& inner : folders_)
        if (inner.parent_path() == target && inner != target) return false;
    if (folders_.erase(target) == 0) return false;
    changed(target);
    return true;
}

std::vector<std::filesystem::path> FakeFileSystem::filesIn(const std::filesystem::path& folder) const {
    std::vector<std::filesystem::path> result;
    for (const auto& [path, bytes] : files_)
        if (path.parent_path() == key(folder)) result.push_back(path);
    return result;
}

std::size_t FakeFileSystem::writeCount(const std::filesystem::path& path) const {
    const auto found = writes_.find(key(path));
    return found == writes_.end() ? 0 : found->second;
}

std::vector<OwnFile> FakeFileSystem::ownFilesIn(const std::filesystem::path& folder) {
    std::vector<OwnFile> result;
    for (const auto& [path, bytes] : files_)
        if (path.parent_path() == key(folder) && !othersFiles.contains(path))
            result.push_back({path, bytes.size()});
    return result;
}

std::optional<std::uint64_t> FakeFileSystem::freeBytes(const std::filesystem::path&) {
    // Without a capacity, free space is unknown. The folder argument is ignored, since the whole
    // fake is one disk.
    if (!capacity) return std::nullopt;
    std::uint64_t used = 0;
    for (const auto& [path, bytes] : files_)
        used += bytes.size();
    // Displaced copies count as used, and a capacity already exceeded gives 0.
    return used < *capacity ? *capacity - used : 0;
}

bool FakeFileSystem::fits(std::size_t bytes) {
    return !capacity || *freeBytes("/") >= bytes;
}

void FakeFileSystem::changed(const std::filesystem::path& path) {
    if (onChange) onChange(path);
}

} // namespace vesk::test
