#include "PlatformTestSupport.hpp"
#include "platform/DataFileLock.hpp"
#include "platform/QtMainQueue.hpp"
#include "platform/QuitDeadline.hpp"
#include "platform/TerminationSignals.hpp"

#include <QCoreApplication>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vesk {
namespace {

using Status = DataFileLock::Status;

TEST(DataFileLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    test::TempFolder folder;
    const auto data = folder / "Vesk" / "data.json";
    {
        auto first = DataFileLock::acquire(data);
        ASSERT_TRUE(first.ok());
        EXPECT_TRUE(std::filesystem::exists(DataFileLock::lockPath(data)));
        const auto second = DataFileLock::acquire(data);
        EXPECT_EQ(second.failure().status, Status::heldElsewhere);
        // Named, so that a refusal can say who is in the way.
        ASSERT_TRUE(second.failure().holder.has_value());
        EXPECT_EQ(second.failure().holder->pid, ::getpid());
        EXPECT_EQ(second.failure().holder->uid, ::getuid());
        EXPECT_TRUE(second.failure().holder->sameProgram);
        // Its lock file removed with its folder: the lock on the file that went still keeps a
        // start out, which leaves nothing it made.
        std::filesystem::remove_all(folder / "Vesk");
        EXPECT_EQ(DataFileLock::acquire(data).failure().status, Status::heldElsewhere);
        EXPECT_FALSE(std::filesystem::exists(folder / "Vesk"));
    }
    EXPECT_TRUE(DataFileLock::acquire(data).ok());
}

TEST(DataFileLockTest, TheHolderIsTheProcessOfTheFlockOnThatFile) {
    const std::string locks = "1: POSIX  ADVISORY  WRITE 11 fd:01:77 0 EOF\n"
                              "2: FLOCK  ADVISORY  WRITE 22 fd:02:77 0 EOF\n"
                              "3: FLOCK  ADVISORY  WRITE 33 fd:01:77 0 EOF\n"
                              "3: -> FLOCK  ADVISORY  WRITE 44 fd:01:77 0 EOF\n";
    EXPECT_EQ(LockHolder::inLocks(locks, makedev(0xfd, 1), 77), 33);
    EXPECT_EQ(LockHolder::inLocks(locks, makedev(0xfd, 1), 78), std::nullopt);
}

TEST(DataFileLockTest, ALinkAndItsTargetShareOneLock) {
    test::TempFolder folder;
    const auto data = folder / "data.json";
    std::filesystem::create_symlink(data, folder / "link.json");
    const auto first = DataFileLock::acquire(folder / "link.json");
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(DataFileLock::acquire(data).failure().status, Status::heldElsewhere);
}

TEST(DataFileLockTest, ALockFileThatCannotBeUsedRefusesWithTheReason) {
    test::TempFolder folder;
    const auto data = folder / "data.json";
    // Planted as a link: the lock is never taken on the file it points at.
    std::filesystem::create_symlink(folder / "elsewhere", DataFileLock::lockPath(data));
    const auto linked = DataFileLock::acquire(data);
    EXPECT_EQ(linked.failure().status, Status::failed);
    EXPECT_EQ(linked.reason(), "it is a symbolic link, which is not followed");
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere"));
    std::filesystem::remove(DataFileLock::lockPath(data));
    // No folder for it: the one that cannot be made is named.
    std::ofstream(folder / "plain").close();
    const auto unmade = DataFileLock::acquire(folder / "plain" / "Vesk" / "data.json");
    EXPECT_EQ(unmade.failure().status, Status::noFolder);
    EXPECT_EQ(unmade.reason(), (folder / "plain").string() + ": Not a directory");
    // Nor one further on: those made on the way are not left.
    EXPECT_EQ(DataFileLock::acquire(folder / "on" / std::string(300, 'n') / "data.json").failure().status,
              Status::noFolder);
    EXPECT_FALSE(std::filesystem::exists(folder / "on"));

    if (::geteuid() != 0) return;
    // What a `sudo vesk` leaves, met by the user: unreadable, it refuses; readable, it locks.
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0777));
    const int lockFile = ::open(DataFileLock::lockPath(data).c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(lockFile, 0);
    ::close(lockFile);
    constexpr int held = 0;
    constexpr int refused = 1;
    for (const auto& [mode, expected] : {std::pair{0600, refused}, std::pair{0644, held}}) {
        ::chmod(DataFileLock::lockPath(data).c_str(), mode);
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
            const auto attempt = DataFileLock::acquire(data);
            if (attempt.ok()) ::_exit(held);
            const bool said =
                attempt.failure().status == Status::failed && attempt.reason() == "Permission denied";
            ::_exit(said ? refused : 101);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), expected) << std::oct << mode;
    }
}

TEST(DataFileLockTest, ARemovedLockFileIsTakenAgainOnceItsNewHolderLetsGo) {
    test::qtApplication();
    // The new file held by another past the first retake: a second Vesk starting then, or
    // flock(1), which opens it read-only.
    for (const int mode : {O_RDWR, O_RDONLY}) {
        test::TempFolder folder;
        const auto data = folder / "data.json";
        const auto lockFile = DataFileLock::lockPath(data);
        QtMainQueue queue;
        const auto lock = DataFileLock::acquire(data);
        ASSERT_TRUE(lock.ok());
        (*lock)->keepInPlace(queue);
        std::filesystem::remove(lockFile);
        UniqueFd other(::open(lockFile.c_str(), mode | O_CREAT | O_CLOEXEC, 0600));
        ASSERT_EQ(::flock(other.get(), LOCK_EX | LOCK_NB), 0);
        bool refused = false;
        queue.after(1.5, [&] { refused = true; });
        ASSERT_TRUE(test::runEventsUntil([&] { return refused; }));
        // Let go, while a program opens and closes the file more often than the retake's delay.
        other.reset();
        const Subscription looks =
            queue.repeating(0.1, [&] { UniqueFd(::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC)); });
        const auto held = [&] {
            const UniqueFd probe(::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC));
            return probe.valid() && ::flock(probe.get(), LOCK_EX | LOCK_NB) != 0;
        };
        EXPECT_TRUE(test::runEventsUntil(held, 10000)) << (mode == O_RDONLY ? "read-only holder" : "writer");
    }
}

TEST(TerminationSignalsTest, EachSignalReachesTheEventLoopInsteadOfEndingTheProcess) {
    test::qtApplication();
    std::vector<int> received;
    {
        TerminationSignals watcher([&](int signal) { received.push_back(signal); });
        std::raise(SIGTERM);
        std::raise(SIGHUP);
        std::raise(SIGINT);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGHUP, SIGINT}));

    // Before there is anything to save, one ends the process quietly.
    const pid_t child = ::fork();
    if (child == 0) {
        TerminationSignals::endQuietlyMeanwhile();
        std::raise(SIGTERM);
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(QuitDeadlineTest, AProcessStuckAfterItsSaveEndsWithItsStatus) {
    const auto endOf = [](bool stuck, int learntLater = 0) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(30); // only a broken deadline gets this far
            QuitDeadline::arm(0.2, 3);
            QuitDeadline::atLeast(learntLater);
            if (stuck) ::pause();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(endOf(true), 3);
    EXPECT_EQ(endOf(true, 4), 4) << "a status learnt after the save, the worse";
    EXPECT_EQ(endOf(false), 0) << "a process that ends by itself ends as it does";
}

} // namespace
} // namespace vesk
