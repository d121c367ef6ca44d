/*
 * Runs the save callback from three debounced subscriptions on the main queue: one after a change,
 * one for retries after a failure or an at-once merge, and one while another program writes.
 * starting() clears all three, handedOver() clears the change and its flag, and written() and
 * failed() set the retry delay and what standard error says.
 */
#include "core/store/SaveSchedule.hpp"

#include "core/runtime/StandardError.hpp"

#include <algorithm>

namespace vesk {

namespace {

constexpr double saveDelaySeconds = 0.4;
constexpr double firstRetrySeconds = 1.0;
constexpr double lastRetrySeconds = 30.0;

} // namespace

SaveSchedule::SaveSchedule(MainQueue& queue, std::filesystem::path file, std::function<void()> save)
    : queue_(queue), file_(std::move(file)), save_(std::move(save)), retryDelaySeconds_(firstRetrySeconds) {}

void SaveSchedule::soon() {
    unsaved_ = true;
    queue_.debounce(pending_, saveDelaySeconds, save_);
}

void SaveSchedule::atOnce() {
    queue_.debounce(retry_, 0, save_);
}

void SaveSchedule::lookAgainIn(double seconds) {
    queue_.debounce(writerLook_, seconds, save_);
}

void SaveSchedule::starting() {
    pending_.reset();
    writerLook_.reset();
    retry_.reset();
}

void SaveSchedule::handedOver() {
    pending_.reset();
    unsaved_ = false;
}

void SaveSchedule::written() {
    retryDelaySeconds_ = firstRetrySeconds;
    // Without an earlier failure only the delay resets, and nothing is said.
    if (!failure_) return;
    failure_.reset();
    retry_.reset();
    sayOnStderr("saved " + file_.string() + " again");
}

void SaveSchedule::failed(const std::string& reason) {
    if (failure_ != reason) sayOnStderr("cannot save " + file_.string() + ": " + reason + "; trying again");
    failure_ = reason;
    queue_.debounce(retry_, retryDelaySeconds_, save_);
    // Doubles after each failure: 1, 2, 4, 8, 16, then 30 s, held there until written() brings it
    // back to 1 s.
    retryDelaySeconds_ = std::min(2 * retryDelaySeconds_, lastRetrySeconds);
}

void SaveSchedule::sayUnwrittenAtQuit() const {
    if (failure_) sayOnStderr("quitting with changes not saved to " + file_.string() + ": " + *failure_);
}

} // namespace vesk
