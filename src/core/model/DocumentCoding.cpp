/*
 * Turns a decode failure's byte offset into a line and column a person can read.
 */
#include "core/model/DocumentCoding.hpp"

#include <algorithm>

namespace vesk {

std::string describe(const DecodeFailure& failure, std::string_view bytes) {
    if (bytes.empty()) return "the file is empty";
    const std::string_view before = bytes.substr(0, std::min(failure.offset, bytes.size()));
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const auto lineStart = before.rfind('\n');
    const auto column = before.size() - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    // An offset at or past the end reports an early end instead of the parser's reason.
    const std::string reason = failure.offset >= bytes.size() ? "the document ends early" : failure.reason;
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason;
}

} // namespace vesk
