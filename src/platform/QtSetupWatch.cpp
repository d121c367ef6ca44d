#include "platform/QtSetupWatch.hpp"

#include "core/runtime/StandardError.hpp"
#include "platform/PosixFileSystem.hpp"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace vesk {

// Copied as it comes: the plugin whose strings a message points at may be unloaded before the end.
struct Message {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

struct QtSetupWatch::Held {
    // Whole lines, made beforehand: a crash's handler may only write them.
    std::string cannotConnect;
    std::string wentAway;
    int connection;
    std::vector<Message> messages;
    bool unconnected = false;
    int standardError = -1; // the real one, while what is written there waits in `output`
    int output = -1;
};

namespace {

// Handlers are plain functions: the watch they serve waits here. Any thread may log, and a
// crash's handler reads it without a lock.
std::mutex watching;
std::atomic<QtSetupWatch::Held*> current = nullptr;
QtMessageHandler previous = nullptr;
constexpr int crashes[] = {SIGSEGV, SIGBUS, SIGABRT};
struct sigaction crashActions[std::size(crashes)];

void passOn(const Message& message) {
    const QMessageLogContext context(message.file.constData(), message.line, message.function.constData(),
                                     message.category.constData());
    previous(message.type, context, message.text);
}

// Whether the server closed `connection`: read to its end, or broken. Safe in a signal handler.
bool hungUp(int connection) {
    const int error = errno;
    pollfd ready{connection, POLLIN, 0};
    char byte = 0;
    bool gone = false;
    if (::poll(&ready, 1, 0) > 0) {
        const ssize_t read = ::recv(connection, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        gone = read == 0 || (read < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    }
    errno = error;
    return gone;
}

// Ends the process with Vesk's line, when the display is what ended it.
void endWhenDisplayWent(const QtSetupWatch::Held& held) {
    const std::string* line = held.unconnected          ? &held.cannotConnect
                              : hungUp(held.connection) ? &held.wentAway
                                                        : nullptr;
    if (!line) return;
    writeAll(held.standardError >= 0 ? held.standardError : STDERR_FILENO, *line);
    ::_exit(1);
}

// Standard error back in place, with what waited written there. Safe in a signal handler.
void releaseOutput(QtSetupWatch::Held& held) {
    if (held.standardError < 0) return;
    ::dup2(held.standardError, STDERR_FILENO);
    char buffer[4096];
    off_t at = 0;
    for (ssize_t count; (count = ::pread(held.output, buffer, sizeof buffer, at)) > 0; at += count)
        writeAll(STDERR_FILENO, std::string_view(buffer, static_cast<std::size_t>(count)));
    ::close(held.output);
    ::close(held.standardError);
    held.standardError = held.output = -1;
}

void onExit() {
    if (QtSetupWatch::Held* held = current) {
        endWhenDisplayWent(*held);
        releaseOutput(*held);
    }
}

void onCrash(int signal) {
    onExit();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::unique_lock lock(watching);
    QtSetupWatch::Held* held = current;
    if (!held) {
        // Logged as the watch ended.
        lock.unlock();
        previous(type, context, text);
        return;
    }
    if (type != QtFatalMsg) {
        held->unconnected = held->unconnected || (QByteArray(context.category) == "qt.qpa.xcb" &&
                                                  text.startsWith("could not connect to display"));
        held->messages.push_back(
            {type, context.file, context.line, context.function, context.category, text});
        return;
    }
    // Nothing is open yet that an exit would have to close first.
    endWhenDisplayWent(*held);
    releaseOutput(*held);
    for (const Message& message : held->messages)
        passOn(message);
    previous(type, context, text);
}

} // namespace

QtSetupWatch::QtSetupWatch(std::string cannotConnect, std::string wentAway, int connection)
    : held_(
          std::make_unique<Held>(Held{lineOnStderr(cannotConnect), lineOnStderr(wentAway), connection, {}})) {
    static const bool exitHeard = std::atexit(onExit) == 0;
    (void)exitHeard;
    held_->output = ::memfd_create("vesk-setup-output", MFD_CLOEXEC);
    held_->standardError = held_->output < 0 ? -1 : ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (held_->standardError < 0 || ::dup2(held_->output, STDERR_FILENO) < 0) {
        // Written as it comes, then.
        if (held_->output >= 0) ::close(held_->output);
        if (held_->standardError >= 0) ::close(held_->standardError);
        held_->output = held_->standardError = -1;
    }
    const std::lock_guard lock(watching);
    current = held_.get();
    previous = qInstallMessageHandler(onMessage);
    struct sigaction crash {};
    crash.sa_handler = onCrash;
    for (std::size_t i = 0; i < std::size(crashes); ++i)
        ::sigaction(crashes[i], &crash, &crashActions[i]);
}

QtSetupWatch::~QtSetupWatch() {
    {
        const std::lock_guard lock(watching);
        for (std::size_t i = 0; i < std::size(crashes); ++i)
            ::sigaction(crashes[i], &crashActions[i], nullptr);
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    releaseOutput(*held_);
    for (const Message& message : held_->messages)
        passOn(message);
}

} // namespace vesk
