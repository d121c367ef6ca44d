#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vesk {

// The one way Vesk tells whoever started it something: `message` on standard error as one line
// of its own, after "vesk: ", written at once so that lines of several threads never interleave.
// A message may span lines; it ends with one newline.
void sayOnStderr(std::string_view message);
// The line sayOnStderr writes for `message`, for where it must be made ahead (a signal handler
// may only write it).
std::string lineOnStderr(std::string_view message);

// Where a part says what went wrong: `sayOnStderr` in the program, a string a test reads.
using SayLine = std::function<void(std::string_view message)>;

} // namespace vesk
