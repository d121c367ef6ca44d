#pragma once

#include "core/runtime/Calendar.hpp"
#include "core/runtime/Clock.hpp"
#include "core/runtime/FileSystem.hpp"
#include "core/runtime/FileWriter.hpp"
#include "core/runtime/FolderWatcher.hpp"
#include "core/runtime/MainQueue.hpp"
#include "core/runtime/RandomSource.hpp"

#include <filesystem>
#include <optional>

namespace vesk {

// What the store needs from outside: the app passes the real ones, tests pass fakes.
struct StoreEnvironment {
    Clock& clock;
    MainQueue& queue;
    FileSystem& files;
    FileWriter& writer;
    FolderWatcher& watcher;
    RandomSource& random;
    const Calendar& calendar;
    // Where the states an edit of the data file may name are kept between runs, the user's alone;
    // none: in memory only.
    std::optional<std::filesystem::path> stateFolder{};
};

} // namespace vesk
