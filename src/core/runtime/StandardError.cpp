/*
 * Builds the prefixed, newline-ended line and writes it to standard error in one insertion.
 */
#include "core/runtime/StandardError.hpp"

#include <iostream>

namespace vesk {

std::string lineOnStderr(std::string_view message) {
    std::string line = "vesk: ";
    line += message;
    // A message already ending in a newline gets no second one.
    if (line.back() != '\n') line += '\n';
    return line;
}

void sayOnStderr(std::string_view message) {
    std::cerr << lineOnStderr(message) << std::flush;
}

} // namespace vesk
