#pragma once

#include <memory>
#include <string>

namespace vesk {

// Qt gives up on an X display it cannot connect to (gone, or resetting as its last client left)
// with a fatal message that blames its own installation, and aborts; a server that ends while Qt
// sets up has it abort, crash or exit with Xlib's words. While a watch lives, as Qt sets up, Qt's
// messages and whatever else is written on standard error wait: such an end says Vesk's one line
// instead, `cannotConnect` or, once the server has hung up on `connection` (a connection of
// Vesk's own to it, or -1), `wentAway`, and the process ends with status 1. Anything else goes
// on, as it came, when the watch ends or the process does. One at a time.
class QtSetupWatch {
  public:
    QtSetupWatch(std::string cannotConnect, std::string wentAway, int connection);
    ~QtSetupWatch();

    struct Held;

  private:
    std::unique_ptr<Held> held_; // neither copied nor moved: its messages wait for this one
};

} // namespace vesk
