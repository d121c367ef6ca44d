#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace vesk {

class ObservedBase;

// The observed values read on this thread while a log is open, each once, in the order first
// read: what a computation of them must watch to never show a stale result. Logs nest: an inner
// log's reads are the outer one's too.
class ReadLog {
  public:
    ReadLog() : outer_(std::exchange(open_, this)) {}
    ~ReadLog() {
        open_ = outer_;
        if (outer_)
            for (const ObservedBase* value : reads_)
                outer_->add(value);
    }
    ReadLog(const ReadLog&) = delete;
    ReadLog& operator=(const ReadLog&) = delete;

    const std::vector<const ObservedBase*>& reads() const { return reads_; }

    // Called by every read of an observed value.
    static void note(const ObservedBase& value) {
        if (open_) open_->add(&value);
    }

  private:
    void add(const ObservedBase* value) {
        if (std::find(reads_.begin(), reads_.end(), value) == reads_.end()) reads_.push_back(value);
    }

    static inline thread_local ReadLog* open_ = nullptr;
    ReadLog* outer_;
    std::vector<const ObservedBase*> reads_;
};

} // namespace vesk
