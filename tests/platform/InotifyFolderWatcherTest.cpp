/*
 * Tests InotifyFolderWatcher, which reports batches of changed file names in a folder through a
 * QtMainQueue. It covers writes, atomic replacements and deletions, and checks that stop() ends
 * the reports. It also checks that waitForChange consumes a change so the listener never gets it,
 * and that a listener may stop the watcher. A renamed-away folder is followed once it is made
 * again, and missing or non-folder paths fail. Reports arrive on the event loop, so every check
 * pumps events with runEventsUntil.
 */
#include "platform/InotifyFolderWatcher.hpp"

#include "PlatformTestSupport.hpp"
#include "platform/PosixFileSystem.hpp"
#include "platform/QtMainQueue.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::runEventsUntil;
using test::TempFolder;

TEST(InotifyFolderWatcherTest, ReportsWritesReplacementsAndDeletionsInTheFolder) {
    test::qtApplication();
    TempFolder folder;
    PosixFileSystem files;
    QtMainQueue queue;
    InotifyFolderWatcher watcher(queue);
    // Each is told by the file's own name, a temporary renamed over it included.
    int changes = 0;
    ASSERT_TRUE(watcher.watch(folder.path(), [&](const std::vector<std::string>& names) {
        // Only entries named data.json are counted, so the temporary name an atomic write uses
        // does not satisfy the wait.
        changes += static_cast<int>(std::count(names.begin(), names.end(), "data.json"));
    }));

    const auto file = folder / "data.json";
    ASSERT_TRUE(files.writeAtomically(file, "{}"));
    ASSERT_TRUE(runEventsUntil([&] { return changes > 0; }));

    // An atomic replacement of a file that already exists is still seen.
    changes = 0;
    ASSERT_TRUE(files.writeAtomically(file, "{\"a\":1}"));
    ASSERT_TRUE(runEventsUntil([&] { return changes > 0; }));

    changes = 0;
    std::filesystem::remove(file);
    ASSERT_TRUE(runEventsUntil([&] { return changes > 0; }));

    // After stop() nothing more arrives.
    watcher.stop();
    changes = 0;
    ASSERT_TRUE(files.writeAtomically(file, "{}"));
    // With no event to wait for, a 100 ms timer bounds the wait before asserting that nothing
    // arrived.
    bool settled = false;
    QTimer::singleShot(100, [&] { settled = true; });
    ASSERT_TRUE(runEventsUntil([&] { return settled; }));
    EXPECT_EQ(changes, 0);
}

TEST(InotifyFolderWatcherTest, WaitingForAChangeTakesItFromTheListener) {
    test::qtApplication();
    TempFolder folder;
    PosixFileSystem files;
    QtMainQueue queue;
    InotifyFolderWatcher watcher(queue);
    // Without a watch it only sleeps out its 0.01 timeout and reports false.
    EXPECT_FALSE(watcher.waitForChange(0.01)); // no watch: just waits
    int changes = 0;
    ASSERT_TRUE(watcher.watch(folder.path(), [&](const auto&) { ++changes; }));
    EXPECT_FALSE(watcher.waitForChange(0.01));
    ASSERT_TRUE(files.writeAtomically(folder / "data.json", "{}"));
    // The change is consumed here: the 50 ms pumped afterwards deliver nothing to the listener.
    EXPECT_TRUE(watcher.waitForChange(5));
    bool settled = false;
    QTimer::singleShot(50, [&] { settled = true; });
    ASSERT_TRUE(runEventsUntil([&] { return settled; }));
    EXPECT_EQ(changes, 0);
}

TEST(InotifyFolderWatcherTest, ListenerMayStopTheWatcher) {
    test::qtApplication();
    TempFolder folder;
    PosixFileSystem files;
    QtMainQueue queue;
    InotifyFolderWatcher watcher(queue);
    int changes = 0;
    ASSERT_TRUE(watcher.watch(folder.path(), [&](const auto&) {
        ++changes;
        // Stopping from inside the listener is allowed. The second write then produces no call, so
        // changes stays at 1.
        watcher.stop();
    }));
    ASSERT_TRUE(files.writeAtomically(folder / "data.json", "{}"));
    ASSERT_TRUE(runEventsUntil([&] { return changes > 0; }));
    ASSERT_TRUE(files.writeAtomically(folder / "data.json", "[]"));
    bool settled = false;
    QTimer::singleShot(100, [&] { settled = true; });
    ASSERT_TRUE(runEventsUntil([&] { return settled; }));
    EXPECT_EQ(changes, 1);
}

TEST(InotifyFolderWatcherTest, FollowsTheFolderRenamedThenMadeAgainLater) {
    test::qtApplication();
    TempFolder folder;
    const auto watched = folder / "data";
    std::filesystem::create_directory(watched);
    PosixFileSystem files;
    QtMainQueue queue;
    InotifyFolderWatcher watcher(queue);
    int changes = 0;
    ASSERT_TRUE(watcher.watch(watched, [&](const auto&) { ++changes; }));
    // Renaming the watched folder away is itself reported as a change.
    std::filesystem::rename(watched, folder / "data.old");
    ASSERT_TRUE(runEventsUntil([&] { return changes > 0; }));
    // Made again only after the watcher found nothing there.
    bool missed = false;
    // Waiting 300 ms before recreating it makes sure the watcher has already found the path empty.
    QTimer::singleShot(300, [&] { missed = true; });
    ASSERT_TRUE(runEventsUntil([&] { return missed; }));
    changes = 0;
    std::filesystem::create_directory(watched);
    // The recreated folder is reported, and a write inside it is seen too, so the watch is on the
    // new folder.
    ASSERT_TRUE(runEventsUntil([&] { return changes > 0; }));
    changes = 0;
    ASSERT_TRUE(files.writeAtomically(watched / "data.json", "{}"));
    EXPECT_TRUE(runEventsUntil([&] { return changes > 0; }));
}

TEST(InotifyFolderWatcherTest, FailsOnAFolderThatCannotBeWatched) {
    test::qtApplication();
    TempFolder folder;
    QtMainQueue queue;
    InotifyFolderWatcher watcher(queue);
    // A missing path and a plain file both make watch() return false.
    EXPECT_FALSE(watcher.watch(folder / "missing", [](const auto&) {}));
    PosixFileSystem files;
    ASSERT_TRUE(files.writeAtomically(folder / "plain", "x"));
    EXPECT_FALSE(watcher.watch(folder / "plain", [](const auto&) {}));
}

} // namespace
} // namespace vesk
