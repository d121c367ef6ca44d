/*
 * Turns SIGTERM, SIGINT and SIGHUP into calls on the Qt event loop. The handler writes the
 * signal's number as one byte into a non-blocking pipe, the notifier on the read end wakes the
 * loop, and drain hands each waiting byte to the callback.
 */
#include "platform/TerminationSignals.hpp"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace vesk {
namespace {

constexpr std::array<int, 3> handled{SIGTERM, SIGINT, SIGHUP};
// The handler reads the pipe's write end from here; -1 means nothing listens, so the byte is
// dropped.
volatile std::sig_atomic_t writeEnd = -1;

void onSignal(int signal) {
    // The write may change errno under the interrupted code.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    if (writeEnd >= 0) {
        [[maybe_unused]] const auto written = ::write(writeEnd, &byte, 1);
    }
    errno = savedErrno;
}

void endQuietly(int) {
    ::_exit(0);
}

void handleWith(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Calls the signal interrupts resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : handled)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

void TerminationSignals::endQuietlyMeanwhile() {
    handleWith(endQuietly);
}

TerminationSignals::TerminationSignals(std::function<void(int)> received, QObject* parent)
    : QObject(parent), received_(std::move(received)) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Unheard, a signal must not pass for a quit that saved.
        handleWith(SIG_DFL);
        return;
    }
    readEnd_.reset(ends[0]);
    writeEnd_.reset(ends[1]);
    writeEnd = ends[1];
    notifier_ = new QSocketNotifier(readEnd_.get(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { drain(); });
    handleWith(onSignal);
}

TerminationSignals::~TerminationSignals() {
    handleWith(SIG_DFL);
    // Before the pipe closes with its holders.
    writeEnd = -1;
}

void TerminationSignals::drain() {
    unsigned char byte;
    // The read end is non-blocking, so an empty pipe ends the loop instead of stalling the event
    // loop.
    while (::read(readEnd_.get(), &byte, 1) == 1)
        if (received_) received_(byte);
}

} // namespace vesk
