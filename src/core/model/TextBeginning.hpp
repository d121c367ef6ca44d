#pragma once

#include <cstddef>
#include <string_view>

namespace vesk {

// The first `characters` code points of UTF-8 `text`, never part of one: where a long title or
// note is cut for showing, its whole staying in the model.
inline std::string_view textBeginning(std::string_view text, std::size_t characters) {
    std::size_t counted = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && counted++ == characters) return text.substr(0, i);
    }
    return text;
}

} // namespace vesk
