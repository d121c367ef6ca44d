/*
 * Draws random names for saved states, and tells whether a file's bytes match a written state
 * apart from the revision it names or leaves out.
 */
#include "core/store/Revision.hpp"

#include "core/model/DocumentLayout.hpp"

#include <cstdint>

namespace vesk {

std::string drawRevision(RandomSource& random) {
    constexpr char digits[] = "0123456789abcdef";
    std::string revision;
    for (int half = 0; half < 2; ++half) {
        std::uint64_t bits = random.next();
        // Each draw gives 16 hex digits, lowest four bits first, so a name is always 32
        // characters.
        for (int digit = 0; digit < 16; ++digit, bits >>= 4)
            revision.push_back(digits[bits & 0xf]);
    }
    return revision;
}

bool sameApartFromRevision(std::string_view file, std::string_view ours, const RevisionPlace& place) {
    if (place.memberEnd == 0) return file == ours;
    const auto [member, text, textEnd, memberEnd] = place;
    if (file.size() == ours.size())
        return file.substr(0, text) == ours.substr(0, text) && file.substr(textEnd) == ours.substr(textEnd) &&
               StateName::holds(file.substr(text, textEnd - text));
    // A file without the member is shorter by exactly member to memberEnd, and matches ours on
    // both sides of that span.
    return file.size() + (memberEnd - member) == ours.size() &&
           file.substr(0, member) == ours.substr(0, member) && file.substr(member) == ours.substr(memberEnd);
}

} // namespace vesk
