#pragma once

#include "shell/state/ContentBinding.hpp"
#include "shell/state/Tour.hpp"

#include <cstddef>
#include <optional>

namespace vesk {

class MainQueue;
class Store;
class TarnelUI;

// Moves the tour on when the user does what a step asks: the tour task done or gone, the
// growth reveal cleared (or 5 s later), the bonsai tab opened, a task added. It reads the
// step at the moment of each change, so a change for a step already left does nothing; the
// values it starts with move nothing.
class TourDriver {
  public:
    TourDriver(Store& store, TarnelUI& ui, MainQueue& queue);

  private:
    // What the steps wait for, as a plain value: a step moves on when one of these turns.
    struct Cues {
        std::optional<TourStep> step;
        bool welcomeDone = false;
        bool revealCleared = false;
        bool onBonsaiTab = false;
        std::size_t taskCount = 0;
        bool operator==(const Cues&) const = default;
    };

    Cues cues() const;
    void moveOn(const Cues& before, const Cues& now);

    Store& store_;
    TarnelUI& ui_;
    MainQueue& queue_;
    ContentBinding<Cues> cues_;
};

} // namespace vesk
