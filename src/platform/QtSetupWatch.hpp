#pragma once

#include <memory>
#include <string>

namespace vesk {

// Qt gives up on an X display it cannot connect to (gone, or resetting as its last client left)
// with a fatal message that blames its own installation, and aborts. While a watch lives, as Qt
// sets up, Qt's messages wait: that end says `cannotConnect` as Vesk's one line instead, and the
// process ends with status 1. Any other message goes on, as it came, when the watch ends.
// One at a time.
class QtSetupWatch {
  public:
    explicit QtSetupWatch(std::string cannotConnect);
    ~QtSetupWatch();

    struct Held;

  private:
    std::unique_ptr<Held> held_; // neither copied nor moved: its messages wait for this one
};

} // namespace vesk
