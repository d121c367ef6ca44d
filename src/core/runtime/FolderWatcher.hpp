#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vesk {

// Reports, on the main thread, that something in a folder changed (a write, a rename
// over a file, a deletion, an attribute change), and the names of the files it concerns.
class FolderWatcher {
  public:
    // The names, in the folder, of the files a batch of changes concerns (a rename: both); ""
    // stands for the folder itself (renamed, removed, or a folder at its path watched again).
    using OnChange = std::function<void(const std::vector<std::string>& names)>;

    virtual ~FolderWatcher() = default;
    // False when the folder cannot be watched. Once watched, the folder renamed or removed counts
    // as a change, and whatever folder its path names later is watched in its place.
    virtual bool watch(const std::filesystem::path& folder, OnChange onChange) = 0;
    virtual void stop() = 0;
    // Blocks until something in the watched folder changes or `seconds` pass; true on a change,
    // which the listener is not told of. Without a watch it just waits. For the moments before
    // the program ends, when no event loop runs any more.
    virtual bool waitForChange(double seconds) = 0;
};

} // namespace vesk
