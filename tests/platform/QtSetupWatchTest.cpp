#include "platform/QtSetupWatch.hpp"

#include <QLoggingCategory>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vesk {
namespace {

Q_LOGGING_CATEGORY(xcbCategory, "qt.qpa.xcb")

// What a child process writes on standard error, and its status, when `setup` ends it while Qt
// sets up; `serverGone`: the server has hung up on Vesk's own connection to it by then.
std::pair<std::string, int> endOfSetup(const std::function<void()>& setup, bool serverGone = false) {
    int ends[2];
    int server[2];
    if (::pipe(ends) != 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, server) != 0) return {};
    if (serverGone) ::close(server[1]);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ends[1], STDERR_FILENO);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        {
            const QtSetupWatch watch("cannot open the X display", "the X display went away", server[0]);
            setup();
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t count; (count = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(count));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(server[0]);
    if (!serverGone) ::close(server[1]);
    return {said, WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status)};
}

// A warning, then a fatal message.
std::function<void()> givingUp(const char* warning) {
    return [warning] {
        qCWarning(xcbCategory) << warning;
        qFatal("This application failed to start");
    };
}

TEST(QtSetupWatchTest, QtGivingUpOnTheDisplayIsOneLineAndStatusOne) {
    const auto unconnected = endOfSetup(givingUp("could not connect to display :5"));
    EXPECT_EQ(unconnected.first, "vesk: cannot open the X display\n");
    EXPECT_EQ(unconnected.second, 1);
    // Any other fatal end is Qt's, with what it said before.
    const auto [said, status] = endOfSetup(givingUp("something else"));
    EXPECT_EQ(status, -SIGABRT);
    EXPECT_NE(said.find("something else"), std::string::npos) << said;
}

TEST(QtSetupWatchTest, AServerThatEndsAsQtSetsUpIsOneLineWhateverEndsTheProcess) {
    const auto xlibSays = [] {
        const std::string_view line = "X connection to :5 broken (explicit kill or server shutdown).\n";
        EXPECT_GT(::write(STDERR_FILENO, line.data(), line.size()), 0);
    };
    const std::pair<std::string, int> wentAway{"vesk: the X display went away\n", 1};
    EXPECT_EQ(endOfSetup(givingUp("failed to get core keyboard device info"), true), wentAway);
    EXPECT_EQ(endOfSetup([&] { xlibSays(), std::exit(1); }, true), wentAway);
    EXPECT_EQ(endOfSetup([] { std::raise(SIGSEGV); }, true), wentAway);
    // A crash with the server there is a crash, and what was written before shows.
    const auto [said, status] = endOfSetup([&] { xlibSays(), std::raise(SIGSEGV); });
    EXPECT_EQ(status, -SIGSEGV);
    EXPECT_NE(said.find("X connection to :5 broken"), std::string::npos) << said;
    // An end that is not for want of the display, once the watch is over, writes what waited.
    EXPECT_EQ(endOfSetup(xlibSays, true).first,
              "X connection to :5 broken (explicit kill or server shutdown).\n");
}

} // namespace
} // namespace vesk
