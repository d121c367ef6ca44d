#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vesk {

// How deep arrays and objects may nest in a document, the document itself counting as one: a
// deeper one is refused as one that does not decode. No document of this program comes near it,
// and a value nested without end would take the stack of whatever walks it.
inline constexpr std::size_t maximumNesting = 512;

// How a member this program does not know is kept, and written back: its value as compact
// JSON, keys sorted, numbers as the writer writes them.
std::string compactJson(std::string_view text);

} // namespace vesk
