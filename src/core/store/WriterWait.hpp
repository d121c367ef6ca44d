#pragma once

#include "core/runtime/Clock.hpp"
#include "core/runtime/FolderWatcher.hpp"
#include "core/time/Date.hpp"

#include <functional>
#include <optional>

namespace vesk {

// How long a save gives another program that left the file undecodable to finish writing it:
// perhaps a write caught halfway (an editor or a script rewriting the file in place), perhaps a
// hand edit with a typo. The writer gets 2 s since the file was last seen changing, at most 10 s
// while it keeps changing; the save looks again every 0.5 s meanwhile.
class WriterWait {
  public:
    // The file was seen changing to content that does not decode.
    void sawChange(Date now) { changedAt_ = now; }
    // A save finds the file undecodable: how long until it looks again, or nothing once the
    // writer has had its time. The first look starts the wait.
    std::optional<double> nextLookIn(Date now);
    // The save went ahead: the next one waits anew.
    void end();
    bool waiting() const { return since_.has_value(); }

    // At quit, with no event loop left: a short blocking wait, until `finished` (asked after each
    // change in the folder) says the file is complete. Whether it is.
    static bool atQuit(const Clock& clock, FolderWatcher& watcher, const std::function<bool()>& finished);

  private:
    std::optional<Date> since_;
    std::optional<Date> changedAt_;
};

} // namespace vesk
