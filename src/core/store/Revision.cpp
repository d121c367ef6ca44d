#include "core/store/Revision.hpp"

#include <cstdint>
#include <optional>

namespace vesk {

namespace {

// Where the top-level revision's text starts and ends in a document as Vesk writes it: a
// member of the document itself is the only one indented by two spaces, and no text holds a
// raw line break.
struct Span {
    std::size_t line = 0; // where its member's line starts
    std::size_t begin = 0;
    std::size_t end = 0;
    // Past the member and its comma: a document's last members are always others.
    std::size_t lineEnd() const { return end + 2; }
};

std::optional<Span> revisionSpan(std::string_view document) {
    constexpr std::string_view key = "\n  \"revision\": \"";
    const auto at = document.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t begin = at + key.size();
    const auto end = document.find('"', begin);
    if (end == std::string_view::npos) return std::nullopt;
    return Span{at, begin, end};
}

} // namespace

std::string drawRevision(RandomSource& random) {
    constexpr char digits[] = "0123456789abcdef";
    std::string revision;
    for (int half = 0; half < 2; ++half) {
        std::uint64_t bits = random.next();
        for (int digit = 0; digit < 16; ++digit, bits >>= 4)
            revision.push_back(digits[bits & 0xf]);
    }
    return revision;
}

bool sameApartFromRevision(std::string_view a, std::string_view b) {
    const auto inA = revisionSpan(a);
    const auto inB = revisionSpan(b);
    if (inA && inB)
        return a.substr(0, inA->begin) == b.substr(0, inB->begin) && a.substr(inA->end) == b.substr(inB->end);
    // A file that names no state yet holds the same one when all else is the same.
    const auto without = [](std::string_view document, const Span& span, std::string_view other) {
        return other.size() + (span.lineEnd() - span.line) == document.size() &&
               document.substr(0, span.line) == other.substr(0, span.line) &&
               document.substr(span.lineEnd()) == other.substr(span.line);
    };
    if (inA) return without(a, *inA, b);
    if (inB) return without(b, *inB, a);
    return a == b;
}

} // namespace vesk
