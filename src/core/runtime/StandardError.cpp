#include "core/runtime/StandardError.hpp"

#include <iostream>
#include <string>

namespace vesk {

void sayOnStderr(std::string_view message) {
    std::string line = "vesk: ";
    line += message;
    if (line.back() != '\n') line += '\n';
    std::cerr << line << std::flush;
}

} // namespace vesk
