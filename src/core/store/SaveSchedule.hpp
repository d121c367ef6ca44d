#pragma once

#include "core/runtime/MainQueue.hpp"
#include "core/runtime/Subscription.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vesk {

// When the data file's next save runs: shortly after a change, again after a write that failed
// (after 1 s, then twice as long each time, at most every 30 s), or soon, while it waits for
// another program to finish writing the file. Each new reason a save fails is written to
// standard error once, and so is the success that follows. Main thread only.
class SaveSchedule {
  public:
    // `save` runs each save; `file` is named in what is said.
    SaveSchedule(MainQueue& queue, std::filesystem::path file, std::function<void()> save);

    // A change asked for: saved shortly, with whatever else changes meanwhile.
    void soon();
    // Another program's file took the place the write expected: the next save merges it first.
    void atOnce();
    // A save waits for another program's write, and looks again after `seconds`.
    void lookAgainIn(double seconds);
    // A save runs now: what was scheduled is its.
    void starting();
    // The document is handed to the writer: no change is waiting for it any more.
    void handedOver();

    void written();
    // A write failed: tried again until it lands, as every save writes the whole document.
    void failed(const std::string& reason);
    // At quit: says so when a change is not on the disk.
    void sayUnwrittenAtQuit() const;

    // A change asked for and not yet handed to the writer.
    bool unsaved() const { return unsaved_; }
    // A save is scheduled, after a change or a failure.
    bool due() const { return pending_ || retry_; }
    // A change the last write could not put on the disk.
    bool failing() const { return failure_.has_value(); }

  private:
    MainQueue& queue_;
    std::filesystem::path file_;
    std::function<void()> save_;
    // The reason the last write failed, written to standard error; nothing once one succeeds.
    std::optional<std::string> failure_;
    double retryDelaySeconds_;
    bool unsaved_ = false;
    Subscription pending_;
    Subscription retry_;
    Subscription writerLook_;
};

} // namespace vesk
