#include "platform/QtSetupWatch.hpp"

#include <QLoggingCategory>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vesk {
namespace {

Q_LOGGING_CATEGORY(xcbCategory, "qt.qpa.xcb")

// What a child process that hears `warning`, then a fatal message, while Qt sets up, writes on standard
// error, and its status.
std::pair<std::string, int> endOfSetup(const char* warning) {
    int ends[2];
    if (::pipe(ends) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ends[1], STDERR_FILENO);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const QtSetupWatch watch("cannot open the X display");
        qCWarning(xcbCategory) << warning;
        qFatal("This application failed to start");
    }
    ::close(ends[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t count; (count = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(count));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {said, WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status)};
}

TEST(QtSetupWatchTest, QtGivingUpOnTheDisplayIsOneLineAndStatusOne) {
    const auto unconnected = endOfSetup("could not connect to display :5");
    EXPECT_EQ(unconnected.first, "vesk: cannot open the X display\n");
    EXPECT_EQ(unconnected.second, 1);
    // Any other fatal end is Qt's, with what it said before.
    const auto [said, status] = endOfSetup("something else");
    EXPECT_EQ(status, -SIGABRT);
    EXPECT_NE(said.find("something else"), std::string::npos) << said;
}

} // namespace
} // namespace vesk
