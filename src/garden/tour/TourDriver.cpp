#include "garden/tour/TourDriver.hpp"

#include "core/model/TaskViews.hpp"
#include "core/runtime/MainQueue.hpp"
#include "core/store/Store.hpp"
#include "shell/state/TarnelUI.hpp"

namespace vesk {
namespace {

constexpr double growingFallbackSeconds = 5.0;

} // namespace

TourDriver::TourDriver(Store& store, TarnelUI& ui, MainQueue& queue) : store_(store), ui_(ui), queue_(queue) {
    cues_.bind([this] { return cues(); },
               [this](const ContentChange<Cues>& change) {
                   // Copied: a step set here computes the cues again before this returns.
                   if (const Cues* before = change.before) moveOn(Cues(*before), Cues(change.now));
               });
}

TourDriver::Cues TourDriver::cues() const {
    Cues cues{ui_.tour.get(), false, !ui_.reveal.get(), ui_.tab.get() == TarnelUI::Tab::bonsai,
              store_.tasks.get().size()};
    if (const auto id = ui_.tourTaskID.get()) {
        const auto task = taskWithID(store_.tasks.get(), *id);
        cues.welcomeDone = !task || task->completedAt.has_value();
    }
    return cues;
}

void TourDriver::moveOn(const Cues& before, const Cues& now) {
    if (now.welcomeDone && !before.welcomeDone && ui_.tour.get() == TourStep::completeTask) {
        ui_.setTour(TourStep::growing);
        // Never cancelled: it finds the tour moved on when the reveal came first.
        queue_.after(growingFallbackSeconds, [&ui = ui_] {
            if (ui.tour.get() == TourStep::growing) ui.setTour(TourStep::openBonsai);
        });
    }
    if (now.taskCount > before.taskCount && ui_.tour.get() == TourStep::yourTurn) ui_.finishTour();
    if (now.revealCleared && !before.revealCleared && ui_.tour.get() == TourStep::growing)
        ui_.setTour(TourStep::openBonsai);
    if (now.onBonsaiTab && !before.onBonsaiTab && ui_.tour.get() == TourStep::openBonsai)
        ui_.setTour(TourStep::garden);
    // Reaching the bonsai step with the bonsai tab already open (the 5 s fallback, say):
    // selecting it again changes nothing, so the tour would stick there.
    if (now.step != before.step && ui_.tour.get() == TourStep::openBonsai &&
        ui_.tab.get() == TarnelUI::Tab::bonsai)
        ui_.setTour(TourStep::garden);
}

} // namespace vesk
