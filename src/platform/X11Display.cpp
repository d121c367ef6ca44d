/*
 * Opens and wraps one xcb connection to the X server, caches interned atoms, and hands raw events
 * to subscribed handlers. `open` connects and walks the server's list of screens to the root
 * window of the screen the name asks for; `openWithin` runs `open` on a detached thread so a
 * server that never replies cannot block the caller. Events reach handlers through `dispatch`,
 * called by `pump` on a connection of our own or by whoever reads a borrowed one. A borrowed
 * connection is never disconnected or pumped here.
 */
#include "platform/X11Display.hpp"

#include "platform/XcbReply.hpp"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace vesk {

std::unique_ptr<X11Display> X11Display::open(const std::string& name) {
    int screenNumber = 0;
    // An empty name passes null, so xcb falls back to $DISPLAY and reports the screen number the
    // name carries.
    xcb_connection_t* connection = xcb_connect(name.empty() ? nullptr : name.c_str(), &screenNumber);
    // xcb_connect hands back a connection object even when it fails; it must still be freed with
    // xcb_disconnect.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // A name such as ":0.1" gives screen 1, so the iterator advances once; a server with fewer
    // screens runs `rem` down to 0 and the open fails.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11Display>(new X11Display(connection, screens.data->root, true));
}

X11Display::Opening X11Display::openWithin(const std::string& name, std::chrono::milliseconds within) {
    struct Outcome {
        std::mutex mutex;
        std::condition_variable done;
        bool tried = false;
        std::unique_ptr<X11Display> display;
    };
    // Shared with the thread, which a silent server keeps waiting until the process ends.
    const auto outcome = std::make_shared<Outcome>();
    // The name is copied in because the thread may outlive this call.
    std::thread([outcome, name] {
        auto display = open(name);
        const std::lock_guard lock(outcome->mutex);
        outcome->tried = true;
        outcome->display = std::move(display);
        outcome->done.notify_one();
    }).detach();
    std::unique_lock lock(outcome->mutex);
    // The predicate covers a thread that finished before the wait began. On timeout, a display
    // opened later is freed with `outcome` once the thread lets go of it.
    if (!outcome->done.wait_for(lock, within, [&] { return outcome->tried; }))
        return {Reply::silent, nullptr};
    // The thread ran but `open` returned empty: the server refused or did not exist.
    if (!outcome->display) return {Reply::refused, nullptr};
    return {Reply::answered, std::move(outcome->display)};
}

X11Display::X11Display(xcb_connection_t* connection, std::uint32_t root)
    : X11Display(connection, root, false) {}

X11Display::X11Display(xcb_connection_t* connection, std::uint32_t root, bool owned)
    : connection_(connection), root_(root), owned_(owned) {}

X11Display::~X11Display() {
    if (owned_) xcb_disconnect(connection_);
}

std::uint32_t X11Display::atom(const std::string& name) {
    // Only successful lookups are cached; a failed one returns XCB_ATOM_NONE and is asked again
    // next time.
    if (const auto known = atoms_.find(name); known != atoms_.end()) return known->second;
    const auto cookie =
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str());
    const auto reply = xcbReply(xcb_intern_atom_reply, connection_, cookie);
    if (reply == nullptr) return XCB_ATOM_NONE;
    const std::uint32_t atom = reply->atom;
    atoms_.emplace(name, atom);
    return atom;
}

Subscription X11Display::subscribe(Handler handler) {
    // Ids are never reused, and the map keeps them in order, so older subscriptions see each event
    // first.
    const HandlerId id = ++lastId_;
    handlers_.emplace(id, std::move(handler));
    return Subscription([this, id] { handlers_.erase(id); });
}

int X11Display::fileDescriptor() const {
    return xcb_get_file_descriptor(connection_);
}

std::string X11Display::named(const std::string& name) {
    return "the X display \"" + name + "\" named by DISPLAY";
}

std::string X11Display::wentAway(const std::string& name) {
    return named(name) + " went away";
}

bool X11Display::broken() const {
    return xcb_connection_has_error(connection_) != 0;
}

bool X11Display::dispatch(const void* event) {
    // A handler may subscribe others or end their subscriptions while it runs: walk a snapshot
    // of the ids and skip the ones that have gone meanwhile.
    std::vector<HandlerId> ids;
    ids.reserve(handlers_.size());
    for (const auto& [id, handler] : handlers_)
        ids.push_back(id);
    for (const HandlerId id : ids) {
        const auto handler = handlers_.find(id);
        // The first handler that claims the event stops the walk, and the caller learns it was
        // consumed.
        if (handler != handlers_.end() && handler->second(event)) return true;
    }
    return false;
}

void X11Display::pump() {
    // A borrowed connection is read by its owner, which calls `dispatch` itself.
    if (!owned_) return;
    // Each event is freed after dispatch; the loop ends when nothing more is queued or the
    // connection has broken.
    while (const XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)})
        dispatch(event.get());
}

void X11Display::flush() {
    // Requests sit in xcb's buffer until flushed.
    xcb_flush(connection_);
}

} // namespace vesk
