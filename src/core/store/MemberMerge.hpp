#pragma once

#include "core/model/UnknownMembers.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// Members this program does not know are kept as JSON text; a merge reads them as values, key by
// key inside objects at any depth, so that two programs setting different keys of one object
// both keep theirs.

// A key and the keys inside it: {"sync": {"at": …}} holds "at" at {"sync", "at"}.
using MemberPath = std::vector<std::string>;

// "sync.at", as a line names it.
std::string memberName(const MemberPath& path);

// Whether two texts hold the same value, the blanks between tokens aside.
bool sameJson(std::string_view a, std::string_view b);

// The text of the value at `path`; nothing where there is none.
std::optional<std::string_view> memberAt(const UnknownMembers& members, const MemberPath& path);

// Where a merge of members found the store's and the edit's values apart, and whose it took.
enum class MemberTaken { store, edit };
struct MemberDifference {
    MemberPath path;
    MemberTaken taken;
};

// Merges the edit's members into the store's (`result`, which holds the store's) against the
// base's: where one side changed a value, its value; where both changed one object, key by key;
// where both changed another value, the edit's. Each place where the two stay apart is added to
// `apart`.
void mergeMembers(UnknownMembers& result, const UnknownMembers& edit, const UnknownMembers& base,
                  std::vector<MemberDifference>& apart);

// Every path at which two sets of members hold different values, key by key inside objects
// both hold.
std::vector<MemberPath> memberDifferences(const UnknownMembers& a, const UnknownMembers& b);

} // namespace vesk
