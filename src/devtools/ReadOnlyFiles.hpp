#pragma once

#include "core/runtime/FileSystem.hpp"

#include <map>
#include <mutex>
#include <string>

namespace vesk {

// Files that are read but never written: a scripted scene run without TARNEL_DATA must not
// replace the user's own data with its scene at quit. Writes are kept in memory as if they had
// been made, and read back, so the store carries on as usual: a check of the file finds the
// scene it saved, not the user's data as an earlier state of it that another program wrote.
class ReadOnlyFiles final : public FileSystem {
  public:
    explicit ReadOnlyFiles(FileSystem& files) : files_(files) {}

    FileRead read(const std::filesystem::path& path) override {
        {
            const std::lock_guard lock(mutex_);
            if (const auto kept = written_.find(path); kept != written_.end()) return kept->second;
        }
        return files_.read(path);
    }
    bool writeAtomically(const std::filesystem::path& path, std::string_view bytes) override {
        keep(path, bytes);
        return true;
    }
    Replacement replace(const std::filesystem::path& path, std::string_view bytes,
                        const std::string*) override {
        keep(path, bytes);
        return Replaced{};
    }
    bool remove(const std::filesystem::path&) override { return true; }
    FileCreation rename(const std::filesystem::path&, const std::filesystem::path&) override { return {}; }
    std::optional<bool> isOpenForWriting(const std::filesystem::path& path) override {
        return files_.isOpenForWriting(path);
    }
    FileCreation createNew(const std::filesystem::path&, std::string_view, const std::filesystem::path&,
                           Lasting = Lasting::throughPowerLoss) override {
        return {};
    }
    bool createDirectories(const std::filesystem::path&) override { return true; }
    bool exists(const std::filesystem::path& path) override { return files_.exists(path); }
    std::filesystem::path resolve(const std::filesystem::path& path) override { return files_.resolve(path); }
    void removeAbandonedTemporaries(const std::filesystem::path&) override {}
    std::vector<OwnFile> ownFilesIn(const std::filesystem::path& folder) override {
        return files_.ownFilesIn(folder);
    }
    std::optional<std::uint64_t> freeBytes(const std::filesystem::path& folder) override {
        return files_.freeBytes(folder);
    }

  private:
    void keep(const std::filesystem::path& path, std::string_view bytes) {
        const std::lock_guard lock(mutex_);
        written_.insert_or_assign(path, std::string(bytes));
    }

    FileSystem& files_;
    std::mutex mutex_; // the writer thread saves, the main thread reads
    std::map<std::filesystem::path, std::string> written_;
};

} // namespace vesk
