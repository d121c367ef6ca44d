#pragma once

#include "core/runtime/FolderWatcher.hpp"
#include "platform/InotifyFolderPath.hpp"
#include "platform/UniqueFd.hpp"

#include <QObject>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class QSocketNotifier;

namespace vesk {

// Watches one folder with inotify and reports on the Qt main thread, with the names of the files
// each batch of events concerns. The folder rather
// than the file, so that atomic replacements, deletions and re-creations are all seen. The
// watch follows the folder's path: a folder renamed or removed is reported, and the path is
// watched again as soon as it names a folder, looked at once a second while it does not.
class InotifyFolderWatcher final : public FolderWatcher {
  public:
    // Which closes of a file in the folder are changes: those after writing, or every one (a
    // program that only read a file may have held a lock on it).
    enum class Closes { afterWriting, all };

    // `queue` looks again, once a second, for a folder that went.
    explicit InotifyFolderWatcher(MainQueue& queue, Closes closes = Closes::afterWriting);
    ~InotifyFolderWatcher() override;
    InotifyFolderWatcher(const InotifyFolderWatcher&) = delete;
    InotifyFolderWatcher& operator=(const InotifyFolderWatcher&) = delete;

    bool watch(const std::filesystem::path& folder, OnChange onChange) override;
    void stop() override;
    bool waitForChange(double seconds) override;

  private:
    void drain();
    // Reads every pending event; true when there was one. Notes when the folder itself went, and
    // adds the names the events of the folder at the path concern to `names`, when given.
    bool readEvents(std::vector<std::string>* names = nullptr);

    UniqueFd fd_;
    InotifyFolderPath folder_;
    // Parent of the notifier, so that one stopped from inside its own signal is freed later.
    QObject owner_;
    QSocketNotifier* notifier_ = nullptr;
    OnChange onChange_;
    std::uint32_t events_;
};

} // namespace vesk
