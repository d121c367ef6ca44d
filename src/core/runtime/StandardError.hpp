#pragma once

#include <functional>
#include <string_view>

namespace vesk {

// The one way Vesk tells whoever started it something: `message` on standard error as one line
// of its own, after "vesk: ", written at once so that lines of several threads never interleave.
// A message may span lines; it ends with one newline.
void sayOnStderr(std::string_view message);

// Where a part says what went wrong: `sayOnStderr` in the program, a string a test reads.
using SayLine = std::function<void(std::string_view message)>;

} // namespace vesk
