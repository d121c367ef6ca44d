/*
 * Keeps an inotify watch tied to a folder's path rather than to the folder itself. The owner reads
 * the descriptor with readInotifyEvents, passes each event to note, which marks the watch gone
 * when the folder moves, is deleted or loses its watch, and calls follow once per batch. follow
 * re-adds the watch at the stored path; while that fails, a repeating task on the main queue
 * retries and then calls onWatchedAgain.
 */
#include "platform/InotifyFolderPath.hpp"

#include "core/runtime/MainQueue.hpp"

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace vesk {

namespace {

// IN_IGNORED arrives when the kernel drops the watch, as after the folder's deletion, so it too
// marks the folder gone.
constexpr std::uint32_t folderGoneEvents = IN_MOVE_SELF | IN_DELETE_SELF | IN_IGNORED;
// How often a path without a folder is looked at: rarely enough to cost nothing at idle.
constexpr double missingFolderRetrySeconds = 1.0;

} // namespace

bool readInotifyEvents(int fd,
                       const std::function<void(const inotify_event& event, const char* name)>& each) {
    alignas(inotify_event) char buffer[16 * 1024];
    bool any = false;
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        // On a nonblocking descriptor an empty queue gives -1 with EAGAIN, which ends the loop.
        if (count <= 0) return any;
        any = true;
        // Records vary in length: each header is followed by event.len name bytes, so the offset
        // steps over both.
        for (ssize_t at = 0; at < count;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            each(event, event.len > 0 ? buffer + at + sizeof(inotify_event) : "");
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
}

InotifyFolderPath::InotifyFolderPath(MainQueue& queue) : queue_(queue) {}

InotifyFolderPath::~InotifyFolderPath() {
    stop();
}

bool InotifyFolderPath::watch(int fd, const std::filesystem::path& folder, std::uint32_t events,
                              std::function<void()> onWatchedAgain) {
    stop();
    // IN_ONLYDIR makes the add fail when the path names a file; the self events are always asked
    // for so that note sees the folder go.
    events_ = events | IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR;
    const int watch = inotify_add_watch(fd, folder.c_str(), events_);
    if (watch < 0) return false;
    fd_ = fd;
    watch_ = watch;
    folder_ = folder;
    onWatchedAgain_ = std::move(onWatchedAgain);
    return true;
}

void InotifyFolderPath::stop() {
    retry_.reset();
    if (watch_ >= 0) inotify_rm_watch(fd_, watch_);
    fd_ = -1;
    watch_ = -1;
    gone_ = false;
    onWatchedAgain_ = nullptr;
}

bool InotifyFolderPath::note(const inotify_event& event) {
    // Once gone, further events of this watch come from the folder that went and are not reported.
    if (event.wd != watch_ || gone_) return false;
    if (event.mask & folderGoneEvents) gone_ = true;
    return true;
}

bool InotifyFolderPath::follow() {
    if (!gone_) return true;
    if (fd_ < 0) return false;
    // A renamed folder's watch would follow it to its new name.
    if (watch_ >= 0) inotify_rm_watch(fd_, watch_);
    watch_ = inotify_add_watch(fd_, folder_.c_str(), events_);
    // gone_ stays true while the path names no folder, so every later follow tries again.
    gone_ = watch_ < 0;
    // The retry task is made once and cancelled as soon as a re-add succeeds.
    if (!gone_)
        retry_.reset();
    else if (!retry_)
        retry_ = queue_.repeating(missingFolderRetrySeconds, [this] {
            // onWatchedAgain fires only when the timer, not a batch, finds the folder again.
            if (!follow() || !onWatchedAgain_) return;
            // A copy: the listener may stop or re-point the watch.
            const auto onWatchedAgain = onWatchedAgain_;
            onWatchedAgain();
        });
    return !gone_;
}

} // namespace vesk
