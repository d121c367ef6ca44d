/*
 * Scans JSON text with a small scanner that finds where values end and what members objects and
 * arrays hold, without building a tree. The scan is used to compare, look up, diff and three-way
 * merge the members kept as text. mergeValue decides which side wins for a value, and calls
 * mergeObjects to go key by key when both sides changed an object; mergeObjects calls mergeValue
 * again for each key. The path is pushed and popped around each step and names where each
 * difference is recorded.
 */
#include "core/store/MemberMerge.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

namespace vesk {

namespace {

using Text = std::optional<std::string_view>;

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t skipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && blank(text[at]))
        ++at;
    return at;
}

// Just past the string that opens at `at`; npos when it does not end.
std::size_t endOfString(std::string_view text, std::size_t at) {
    // `at` starts on the opening quote; a backslash skips the character after it, so an escaped
    // quote never ends the string.
    for (++at; at < text.size(); ++at) {
        if (text[at] == '\\')
            ++at;
        else if (text[at] == '"')
            return at + 1;
    }
    return std::string_view::npos;
}

// Just past the value that starts at `at`; npos when it does not end.
std::size_t endOfValue(std::string_view text, std::size_t at) {
    if (at >= text.size()) return std::string_view::npos;
    if (text[at] == '"') return endOfString(text, at);
    // A scalar runs up to a blank, a comma or a closer, and its text is taken as it stands;
    // starting on a closer it is empty, which itemsOf rejects.
    if (text[at] != '{' && text[at] != '[') {
        while (at < text.size() && !blank(text[at]) && text[at] != ',' && text[at] != '}' && text[at] != ']')
            ++at;
        return at;
    }
    // Openers and closers of either kind count the depth. Strings are skipped whole so that
    // brackets inside them are not counted, and --at offsets the loop's ++at so the scan goes on
    // just past the string.
    std::size_t depth = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            at = endOfString(text, at);
            if (at == std::string_view::npos) return at;
            --at;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            return at + 1;
        }
    }
    return std::string_view::npos;
}

// One member of an object's text: its key as read, its key's text and its value's text.
struct Member {
    std::string key;
    std::string_view keyText;
    std::string_view value;
};

std::optional<std::string> keyOf(std::string_view quoted) {
    // The quoted text includes its quotes. Without a backslash the key is the text between them;
    // otherwise nlohmann decodes the escapes, and anything that does not parse as a string gives
    // nothing.
    if (quoted.find('\\') == std::string_view::npos) return std::string(quoted.substr(1, quoted.size() - 2));
    const auto key = nlohmann::json::parse(quoted, nullptr, /*allow_exceptions=*/false);
    if (!key.is_string()) return std::nullopt;
    return key.get<std::string>();
}

// The members of an object, or the elements of an array (without keys), in their order; nothing
// when the text is neither, or an object gives a key twice (which is then one value as a whole).
std::optional<std::vector<Member>> itemsOf(std::string_view text, char open) {
    std::size_t at = skipBlanks(text, 0);
    if (at >= text.size() || text[at] != open) return std::nullopt;
    const char close = open == '{' ? '}' : ']';
    std::vector<Member> items;
    at = skipBlanks(text, at + 1);
    if (at < text.size() && text[at] == close) {
        if (skipBlanks(text, at + 1) != text.size()) return std::nullopt;
        return items;
    }
    while (at < text.size()) {
        Member item;
        if (open == '{') {
            const std::size_t keyEnd = text[at] == '"' ? endOfString(text, at) : std::string_view::npos;
            if (keyEnd == std::string_view::npos) return std::nullopt;
            item.keyText = text.substr(at, keyEnd - at);
            auto key = keyOf(item.keyText);
            // A repeated key makes the whole object unreadable here, so callers treat it as one
            // value rather than picking one copy.
            if (!key ||
                std::any_of(items.begin(), items.end(), [&](const Member& m) { return m.key == *key; }))
                return std::nullopt;
            item.key = std::move(*key);
            at = skipBlanks(text, keyEnd);
            if (at >= text.size() || text[at] != ':') return std::nullopt;
            at = skipBlanks(text, at + 1);
        }
        const std::size_t end = endOfValue(text, at);
        // A missing or empty value, such as one after a trailing comma, rejects the text.
        if (end == std::string_view::npos || end == at) return std::nullopt;
        item.value = text.substr(at, end - at);
        items.push_back(std::move(item));
        at = skipBlanks(text, end);
        if (at < text.size() && text[at] == close) break;
        if (at >= text.size() || text[at] != ',') return std::nullopt;
        at = skipBlanks(text, at + 1);
    }
    // The loop reaches this point through the break on the closer, and only blanks may follow it;
    // text that ends after a comma also gets here and gives nothing.
    if (at >= text.size() || skipBlanks(text, at + 1) != text.size()) return std::nullopt;
    return items;
}

std::optional<std::vector<Member>> objectOf(std::string_view text) {
    return itemsOf(text, '{');
}

const Member* find(const std::vector<Member>& members, const std::string& key) {
    const auto found =
        std::find_if(members.begin(), members.end(), [&](const Member& member) { return member.key == key; });
    return found == members.end() ? nullptr : &*found;
}

Text valueOf(const std::vector<Member>& members, const std::string& key) {
    const Member* member = find(members, key);
    return member ? Text(member->value) : std::nullopt;
}

bool same(Text a, Text b) {
    return a.has_value() == b.has_value() && (!a || sameJson(*a, *b));
}

std::optional<std::string> owned(Text text) {
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::optional<std::string> mergeValue(MemberPath& path, Text base, Text store, Text edit,
                                      std::vector<MemberDifference>& apart);

// Both sides changed one object: merged key by key, the store's keys in its order, then the edit's.
std::string mergeObjects(MemberPath& path, const std::vector<Member>& base, const std::vector<Member>& store,
                         const std::vector<Member>& edit, std::vector<MemberDifference>& apart) {
    std::string merged = "{";
    const auto add = [&](const Member& member) {
        path.push_back(member.key);
        const auto value = mergeValue(path, valueOf(base, member.key), valueOf(store, member.key),
                                      valueOf(edit, member.key), apart);
        path.pop_back();
        if (!value) return;
        // The first member added gets no comma. A member whose merged value is nothing is left
        // out, and its key text is copied as read, escapes included.
        if (merged.size() > 1) merged += ',';
        merged += member.keyText;
        merged += ':';
        merged += *value;
    };
    // Keys that only the base held are never visited, so a key both sides removed stays removed.
    for (const Member& member : store)
        add(member);
    for (const Member& member : edit)
        if (!find(store, member.key)) add(member);
    return merged + "}";
}

std::optional<std::string> mergeValue(MemberPath& path, Text base, Text store, Text edit,
                                      std::vector<MemberDifference>& apart) {
    // If the edit left the value as in the base, the store's value stands; if the store left it,
    // or both agree, the edit's value stands. Absence counts as a value, and returning nothing
    // removes the member.
    if (same(edit, base)) {
        if (!same(store, edit)) apart.push_back({path, MemberTaken::store});
        return owned(store);
    }
    if (same(store, base) || same(store, edit)) {
        if (!same(store, edit)) apart.push_back({path, MemberTaken::edit});
        return owned(edit);
    }
    // Both sides changed it differently. Objects on both sides merge key by key, with an absent
    // base counting as an empty object; otherwise the edit wins whole. For example, base {"a":1},
    // store {"a":1,"b":2} and edit {"a":3} give {"a":3,"b":2}, recording a as edit and b as store.
    if (store && edit) {
        const auto stored = objectOf(*store);
        const auto edited = objectOf(*edit);
        const auto based = base ? objectOf(*base) : std::vector<Member>{};
        if (stored && edited && based) return mergeObjects(path, *based, *stored, *edited, apart);
    }
    apart.push_back({path, MemberTaken::edit});
    return owned(edit);
}

Text at(const UnknownMembers& members, const std::string& key) {
    const auto found = members.find(key);
    return found == members.end() ? std::nullopt : Text(found->second);
}

// A std::set, so the union of keys comes back sorted with each key once, and the merge and the
// diff walk top-level keys in that order.
std::set<std::string> keysOf(std::initializer_list<const UnknownMembers*> all) {
    std::set<std::string> keys;
    for (const UnknownMembers* members : all)
        for (const auto& [key, value] : *members)
            keys.insert(key);
    return keys;
}

void differences(MemberPath& path, Text a, Text b, std::vector<MemberPath>& found) {
    if (same(a, b)) return;
    const auto first = a ? objectOf(*a) : std::nullopt;
    const auto second = b ? objectOf(*b) : std::nullopt;
    // Unequal values where either side is absent or not an object are reported at this path as a
    // whole; arrays are never descended into.
    if (!first || !second) {
        found.push_back(path);
        return;
    }
    std::set<std::string> keys;
    for (const auto* members : {&*first, &*second})
        for (const Member& member : *members)
            keys.insert(member.key);
    for (const std::string& key : keys) {
        path.push_back(key);
        differences(path, valueOf(*first, key), valueOf(*second, key), found);
        path.pop_back();
    }
}

} // namespace

std::string memberName(const MemberPath& path) {
    std::string name;
    for (const std::string& key : path)
        name += (name.empty() ? "" : ".") + key;
    return name;
}

bool sameJson(std::string_view a, std::string_view b) {
    if (a == b) return true;
    // Objects alike in another order of keys, or written with other blanks.
    for (const char open : {'{', '['}) {
        const auto first = itemsOf(a, open);
        if (!first) continue;
        const auto second = itemsOf(b, open);
        // Once a scans as an object or an array, b must scan as the same kind with as many items.
        // Objects match by key: itemsOf refuses repeated keys and the counts are equal, so every
        // key of b is checked. Arrays match position by position.
        if (!second || second->size() != first->size()) return false;
        for (std::size_t i = 0; i < first->size(); ++i) {
            const Member& item = (*first)[i];
            const Text other = open == '{' ? valueOf(*second, item.key) : Text((*second)[i].value);
            if (!other || !sameJson(item.value, *other)) return false;
        }
        return true;
    }
    const auto trimmed = [](std::string_view text) {
        const std::size_t from = skipBlanks(text, 0);
        std::size_t to = text.size();
        while (to > from && blank(text[to - 1]))
            --to;
        return text.substr(from, to - from);
    };
    // Anything else compares as text without outer blanks, so 1 and 1.0, or a string written with
    // another escape, count as different.
    return trimmed(a) == trimmed(b);
}

std::optional<std::string_view> memberAt(const UnknownMembers& members, const MemberPath& path) {
    if (path.empty()) return std::nullopt;
    Text value = at(members, path.front());
    // Each further key needs the value so far to be an object; a scalar or an array on the way
    // gives nothing.
    for (std::size_t i = 1; value && i < path.size(); ++i) {
        const auto object = objectOf(*value);
        value = object ? valueOf(*object, path[i]) : std::nullopt;
    }
    return value;
}

void mergeMembers(UnknownMembers& result, const UnknownMembers& edit, const UnknownMembers& base,
                  std::vector<MemberDifference>& apart) {
    // When only the store changed, the loop still runs, to record each difference where the
    // store's value is taken.
    if (edit == base && result == edit) return;
    MemberPath path;
    for (const std::string& key : keysOf({&result, &edit, &base})) {
        path = {key};
        auto merged = mergeValue(path, at(base, key), at(result, key), at(edit, key), apart);
        if (merged)
            result.insert_or_assign(key, std::move(*merged));
        else
            result.erase(key);
    }
}

std::vector<MemberPath> memberDifferences(const UnknownMembers& a, const UnknownMembers& b) {
    std::vector<MemberPath> found;
    if (a == b) return found;
    MemberPath path;
    for (const std::string& key : keysOf({&a, &b})) {
        path = {key};
        differences(path, at(a, key), at(b, key), found);
    }
    return found;
}

} // namespace vesk
