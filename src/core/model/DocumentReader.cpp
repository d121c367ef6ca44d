#include "core/model/CaseNames.hpp"
#include "core/model/DocumentCoding.hpp"
#include "core/model/DocumentLayout.hpp"
#include "core/model/DocumentRepairs.hpp"
#include "core/model/IsoDate.hpp"
#include "core/runtime/FileSystem.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <simdjson.h>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vesk {
namespace {

namespace od = simdjson::ondemand;

static_assert(readSpareBytes >= simdjson::SIMDJSON_PADDING, "a read leaves the parser its room");

// Where the bytes stop being JSON, or nest deeper than a document may: nothing of the document.
struct NotJson {
    const char* reason;
};

// A value that breaks a rule of the document, where it starts, and the key it stands under
// (set by the member that holds it, the innermost first); no reason for a required key that is
// missing, `at` the start of its object.
struct RuleBroken {
    const char* reason;
    const char* at;
    const char* key = nullptr;

    std::string said() const {
        if (!reason) return "the key \"" + std::string(key) + "\" is missing";
        return key ? "\"" + std::string(key) + "\": " + reason : std::string(reason);
    }
};

// A known key given twice in one object, met by the reading that takes each key once.
struct KeyTwice {};

const char* tooDeep() {
    static const std::string text = "nested more than " + std::to_string(maximumNesting) + " levels deep";
    return text.c_str();
}

// The parser's answer: anything but a value is not JSON.
template <class T> T json(simdjson::simdjson_result<T>&& result) {
    T value{};
    if (std::move(result).get(value) != simdjson::SUCCESS) throw NotJson{"not JSON"};
    return value;
}

// The parser's answer for a value of the model's: a value of another kind breaks a rule.
template <class T> T expect(simdjson::simdjson_result<T>&& result, od::value& value, const char* expected) {
    T out{};
    const simdjson::error_code error = std::move(result).get(out);
    if (error == simdjson::SUCCESS) return out;
    if (error == simdjson::INCORRECT_TYPE || error == simdjson::NUMBER_OUT_OF_RANGE)
        throw RuleBroken{expected, value.raw_json_token().data()};
    throw NotJson{"not JSON"};
}

// A token as written, without the white space the parser counts into it.
std::string_view withoutSpaceAfter(std::string_view token) {
    while (!token.empty() && std::string_view(" \t\n\r").find(token.back()) != std::string_view::npos)
        token.remove_suffix(1);
    return token;
}

// The places in `tasks` of the fields `owed`, which point into them in their order.
template <class Field>
std::vector<std::size_t> placesOf(const std::vector<TaskItem>& tasks, const std::vector<Field*>& owed,
                                  Field TaskItem::*member) {
    std::vector<std::size_t> places;
    places.reserve(owed.size());
    for (std::size_t at = 0; at < tasks.size() && places.size() < owed.size(); ++at)
        if (&(tasks[at].*member) == owed[places.size()]) places.push_back(at);
    return places;
}

// Ids for the tasks at `places`, each made from the document's revision and its place, so that
// one editor's buffer, written again, names its tasks the same. Never one the document holds for
// a list or a task: such a made id gives way to the next made from the same place.
void giveDerivedIDs(std::vector<TaskItem>& tasks, const std::vector<TaskList>* lists,
                    const std::vector<std::size_t>& places, const std::string& revision) {
    std::unordered_set<UUID> held;
    if (lists)
        for (const TaskList& list : *lists)
            held.insert(list.id);
    // Those still owed are all zero, which no made id is.
    for (const TaskItem& task : tasks)
        held.insert(task.id);
    for (const std::size_t place : places) {
        UUID id;
        for (std::size_t attempt = 0;
             !held.insert(id = UUID::derived(revision + " task " + std::to_string(place) + " " +
                                             std::to_string(attempt)))
                  .second;
             ++attempt) {
        }
        tasks[place].id = id;
    }
}

template <class T> std::vector<T>* present(std::vector<T>& items) {
    return &items;
}
template <class T> std::vector<T>* present(std::optional<std::vector<T>>& items) {
    return items ? &*items : nullptr;
}

constexpr std::size_t maximumFields = 16;

// Finds the fields of one object's keys. The writer sorts keys, so an object's next key is most
// often the one after the last found: each search starts there and comes round.
template <class Model> class FieldFinder {
  public:
    // The field of `key`; fields() when the layout has no such key.
    std::size_t operator()(std::string_view key) {
        for (std::size_t step = 0, at = next_; step < keys_.size(); ++step, ++at) {
            if (at == keys_.size()) at = 0;
            if (keys_[at].first == key) {
                next_ = at + 1;
                return keys_[at].second;
            }
        }
        return keys_.size();
    }

    std::size_t fields() const { return keys_.size(); }

  private:
    const std::vector<std::pair<std::string_view, std::size_t>>& keys_ = layoutKeys<Model>();
    std::size_t next_ = 0;
};

// One reading of a parsed document into model values, by the document's rules: required keys,
// the lenient types' defaults, null as missing, members this program does not know kept where
// the model has room for them. Of a key given twice the last counts, as every JSON reader that
// builds a tree takes it, even over a first value that breaks a rule: the first reading takes
// each key once and gives up at a second; the second reading looks for the last of each key
// before it reads an object.
class Reading {
  public:
    enum class Keys { once, lastOfEach };

    // With `runBytes`, the elements of the top-level object's arrays are only found, to be read
    // in runs of that many bytes once the parser has let go of the whole document.
    Reading(Date now, Keys keys, std::size_t runBytes = 0) : now_(now), keys_(keys), runBytes_(runBytes) {}

    // Reads `document`, whose bytes end at `end`, into a new `result` (which stays where it is
    // until the arrays left for later are read into it).
    template <class Result> void whole(od::document& document, const char* end, Result& result) {
        document_ = &document;
        end_ = end;
        od::value root{};
        if (document.get_value().get(root) != simdjson::SUCCESS)
            throw RuleBroken{"expected an object", here()};
        read(root, result);
        // Nothing may follow the document's value.
        if (here() != end_) throw NotJson{"not JSON"};
    }

    // Reads the elements of the arrays left for later, a run of whole elements at a time, each
    // run parsed on its own as an array.
    void readArraysLeft() {
        od::parser parser;
        std::string bytes; // a run between brackets, with the parser's room after it
        std::size_t notesAdded = 0;
        for (ArrayLeft& array : arraysLeft_) {
            const std::size_t notesBefore = repairs_.size();
            for (const std::string_view elements : array.runs) {
                bytes.clear();
                bytes.reserve(elements.size() + 2 + simdjson::SIMDJSON_PADDING);
                bytes.append("[").append(elements).append("]");
                od::document document = json(parser.iterate(bytes.data(), bytes.size(), bytes.capacity()));
                document_ = &document;
                end_ = bytes.data() + bytes.size();
                depth_ = 1;
                od::value root = json(document.get_value());
                eachElement(json(root.get_array()), [&](od::value& item) { array.readInto(*this, item); });
                if (here() != end_) throw NotJson{"not JSON"};
            }
            // The notes of its elements go where the array stands among the document's.
            std::rotate(repairs_.begin() + static_cast<std::ptrdiff_t>(array.notesAt + notesAdded),
                        repairs_.begin() + static_cast<std::ptrdiff_t>(notesBefore), repairs_.end());
            notesAdded += repairs_.size() - notesBefore;
        }
    }

    // What the reading owes `result` once it is whole: its repair notes, the ids of tasks read
    // without one, and which tasks took the reading's instant for their creation.
    template <class Result> void finish(Result& result) {
        if constexpr (requires { result.repairs; }) result.repairs = std::move(repairs_);
        // Each once, in the order of their names: the same whichever the reading met first.
        std::ranges::sort(keysGivenTwice_);
        keysGivenTwice_.erase(std::unique(keysGivenTwice_.begin(), keysGivenTwice_.end()),
                              keysGivenTwice_.end());
        result.keysGivenTwice = std::move(keysGivenTwice_);
        result.idsDerived = owedIds_.size();
        std::vector<TaskItem>* const tasks = present(result.tasks);
        if (!tasks) return;
        if (!owedIds_.empty())
            giveDerivedIDs(*tasks, present(result.lists), placesOf(*tasks, owedIds_, &TaskItem::id),
                           result.revision);
        if (!undated_.empty()) result.undatedTasks = placesOf(*tasks, undated_, &TaskItem::createdAt);
    }

    // Where the reading is: the start of the next token, or the end of the bytes.
    const char* here() {
        const char* at = nullptr;
        return document_->current_location().get(at) == simdjson::SUCCESS ? at : end_;
    }

  private:
    // Into one more array or object. A reading ends at the first thing it throws, so the depth
    // needs no unwinding.
    void deeper() {
        if (++depth_ > maximumNesting) throw NotJson{tooDeep()};
    }

    // Reads the member of the field at `index` of the layout.
    template <class Model> void readField(Model& out, std::size_t index, od::value& value) {
        std::size_t at = 0;
        walkLayout(out, [&](const char* key, auto& field, auto rule) {
            if (at++ != index) return;
            try {
                if constexpr (std::is_same_v<decltype(rule), StateName>)
                    readStateName(value, field);
                else
                    read(value, field);
            } catch (RuleBroken& broken) {
                if (!broken.key) broken.key = key;
                throw;
            }
        });
    }

    // A state's name in any other form reads as missing; a long text is never copied to find out.
    void readStateName(od::value& value, std::string& out) {
        const std::string_view token = value.raw_json_token();
        if (token.size() >= 34 && token[0] == '"' && token[33] == '"' &&
            StateName::holds(token.substr(1, 32)))
            out.assign(token.substr(1, 32));
        else
            passOver(value);
    }

    // After the members of the object that starts at `start`: a required key that was not there
    // breaks a rule, a missing lenient one with a fallback takes it. Declared order, so that
    // fallbacks see the fields they need.
    template <class Model> void complete(Model& out, std::uint32_t present, const char* start) {
        walkLayout(out, [&](const char* key, auto& field, auto rule) {
            using Rule = decltype(rule);
            const bool met = present & 1u;
            present >>= 1;
            if (met) return;
            if constexpr (std::is_same_v<Rule, Required>)
                throw RuleBroken{nullptr, start, key};
            else if constexpr (std::is_same_v<Rule, DerivedID>)
                owedIds_.push_back(&field);
            else if constexpr (!std::is_same_v<Rule, Lenient>)
                field = rule(ReadContext{now_});
            if constexpr (std::is_same_v<Rule, ReadingInstant>) undated_.push_back(&field);
        });
    }

    // The text of a string: straight from the bytes when it holds no escape (the parser has
    // checked every string to be UTF-8 without control characters), else as the parser unescapes it.
    std::string_view text(od::value& value, const char* expected = "expected a string") {
        const std::string_view token = value.raw_json_token();
        if (token.empty() || token.front() != '"') throw RuleBroken{expected, token.data()};
        const std::string_view inside = token.substr(1, token.rfind('"') - 1);
        if (inside.find('\\') == std::string_view::npos) return inside;
        return expect(value.get_string(), value, expected);
    }

    // A member's key as written, between its quotes.
    static std::string_view writtenKey(od::field& field) {
        const char* const start = field.key().raw();
        const char* end = start;
        while (*end != '"')
            end += *end == '\\' ? 2 : 1;
        return {start, static_cast<std::size_t>(end - start)};
    }

    // The text of a member's key, unescaped when it has to be.
    std::string_view keyText(od::field& field) {
        const char* const start = field.key().raw();
        const char* end = start;
        while (*end != '"' && *end != '\\')
            ++end;
        if (*end == '"') return {start, static_cast<std::size_t>(end - start)};
        const std::string_view written = writtenKey(field);
        const auto key =
            nlohmann::json::parse(written.data() - 1, written.data() + written.size() + 1, nullptr,
                                  /*allow_exceptions=*/false);
        if (!key.is_string()) throw NotJson{"not JSON"};
        escapedKey_ = key.get<std::string>();
        return escapedKey_;
    }

    void read(od::value& value, std::string& out) { out.assign(text(value)); }

    void read(od::value& value, bool& out) {
        out = expect(value.get_bool(), value, "expected true or false");
    }

    // A JSON integer that fits; a fraction, an exponent form or a number beyond the range breaks a rule.
    void read(od::value& value, std::int64_t& out) {
        out = expect(value.get_int64(), value, "expected an integer that fits");
    }

    void read(od::value& value, std::uint64_t& out) {
        std::uint64_t number = 0;
        if (value.get_uint64().get(number) == simdjson::SUCCESS) {
            out = number;
            return;
        }
        // Written as -0.
        if (expect(value.get_int64(), value, "expected a non-negative integer") != 0)
            throw RuleBroken{"expected a non-negative integer", value.raw_json_token().data()};
        out = 0;
    }

    void read(od::value& value, double& out) {
        const std::string_view token = value.raw_json_token();
        out = expect(value.get_double(), value, "expected a number");
        // An integer zero is zero, whatever its sign; only a fraction or an exponent keeps -0.0.
        if (out == 0 && token.find_first_of(".eE") == std::string_view::npos) out = 0;
    }

    void read(od::value& value, Date& out) {
        const std::string_view written = text(value);
        const auto date = IsoDate::parse(written);
        if (!date) throw RuleBroken{"malformed date", value.raw_json_token().data()};
        out = *date;
        if (IsoDate::atEdge(out) && IsoDate::format(out) != written) beyondClock_.assign(written);
    }

    void read(od::value& value, UUID& out) {
        const auto id = UUID::parse(text(value));
        if (!id) throw RuleBroken{"malformed UUID", value.raw_json_token().data()};
        out = *id;
    }

    template <class Enum>
    requires std::is_enum_v<Enum>
    void read(od::value& value, Enum& out) {
        const auto found = caseNamed<Enum>(text(value));
        if (!found) throw RuleBroken{"unknown enumeration case", value.raw_json_token().data()};
        out = *found;
    }

    template <class T> void read(od::value& value, std::optional<T>& out) { read(value, out.emplace()); }

    // Hands `each(value)` every element of an array, one level deeper.
    template <class Each> void eachElement(od::array array, Each&& each) {
        deeper();
        for (auto element : array) {
            od::value item = json(std::move(element));
            each(item);
        }
        --depth_;
    }

    // Hands `each(key, value)`, or `each(field)`, every member of an object, one level deeper.
    template <class Each> void eachMember(od::object& object, Each&& each) {
        deeper();
        for (auto member : object) {
            od::field field = json(std::move(member));
            if constexpr (std::is_invocable_v<Each&, od::field&>)
                each(field);
            else
                each(keyText(field), field.value());
        }
        --depth_;
    }

    // Sized once, so that a large array is never copied as it grows, and what points into its
    // elements (owed ids) stays valid.
    template <class T> void read(od::value& value, std::vector<T>& out) {
        od::array array = expect(value.get_array(), value, "expected an array");
        out.clear();
        if (runBytes_ && depth_ == 1) return leaveForLater(array, out);
        out.reserve(json(array.count_elements()));
        eachElement(array, [&](od::value& item) { read(item, out.emplace_back()); });
    }

    // An array of the top-level object, whose elements are read once the whole document's index is gone.
    struct ArrayLeft {
        std::function<void(Reading&, od::value&)> readInto;
        std::vector<std::string_view> runs; // whole elements and the commas between them
        std::size_t notesAt = 0;            // how many repair notes came before it
    };

    // Finds the runs of the elements of `array`, each at least `runBytes_` long but for the last,
    // passing over the elements unread.
    template <class T> void leaveForLater(od::array& array, std::vector<T>& out) {
        ArrayLeft& left = arraysLeft_.emplace_back();
        std::size_t elements = 0;
        const char* run = nullptr;
        for (auto element : array) {
            const char* const start = json(std::move(element)).raw_json_token().data();
            if (run && static_cast<std::size_t>(start - run) >= runBytes_) {
                left.runs.emplace_back(run, separatorBefore(start, ',') - run);
                run = nullptr;
            }
            if (!run) run = start;
            ++elements;
        }
        const char* const bracket = separatorBefore(here(), ']');
        if (run) left.runs.emplace_back(run, bracket - run);
        left.notesAt = repairs_.size();
        out.reserve(elements);
        left.readInto = [&out](Reading& reading, od::value& item) {
            // Never past the elements found, so that nothing pointing into them moves.
            if (out.size() == out.capacity()) throw NotJson{"not JSON"};
            reading.read(item, out.emplace_back());
        };
    }

    // The `separator` an array holds after an element, found from the white space after it.
    static const char* separatorBefore(const char* at, char separator) {
        while (std::string_view(" \t\n\r").find(at[-1]) != std::string_view::npos)
            --at;
        if (at[-1] != separator) throw NotJson{"not JSON"};
        return at - 1;
    }

    // Into a new value (every caller makes one), which holds the defaults of its lenient keys.
    template <class Model>
    requires LaidOut<Model>
    void read(od::value& value, Model& out) {
        const char* const start = value.raw_json_token().data();
        od::object object = expect(value.get_object(), value, "expected an object");
        // Of each field, the member that counts: the last with its key, or any when each is once.
        // Read only at the fields of keys met, so left unset.
        std::array<std::size_t, maximumFields> counted;
        std::size_t member = 0;
        if (keys_ == Keys::lastOfEach) {
            FieldFinder<Model> fieldOf;
            eachMember(object, [&](std::string_view key, od::value&) {
                if (const std::size_t index = fieldOf(key); index < maximumFields) counted[index] = member;
                ++member;
            });
            json(object.reset());
        }
        std::uint32_t present = 0;
        std::uint32_t met = 0;
        member = 0;
        FieldFinder<Model> fieldOf;
        eachMember(object, [&](std::string_view key, od::value& memberValue) {
            const std::size_t index = fieldOf(key);
            const std::size_t at = member++;
            if (index == fieldOf.fields()) return unknownMember(memberValue, out, key);
            if (keys_ == Keys::lastOfEach && at != counted[index]) {
                givenTwice(key);
                return passOver(memberValue);
            }
            const std::uint32_t bit = 1u << index;
            if (met & bit) throw KeyTwice{};
            met |= bit;
            if (json(memberValue.is_null())) return;
            readField(out, index, memberValue);
            present |= bit;
            if (!beyondClock_.empty()) keepAsWritten(out, key);
        });
        complete(out, present, start);
        if constexpr (requires { repair(out, repairs_); }) repair(out, repairs_);
    }

    // A key whose earlier value the reading drops, as every reader that builds a tree does: said
    // once for each key, so that the document is kept as it was before its next save.
    void givenTwice(std::string_view key) { keysGivenTwice_.emplace_back(key); }

    // A date the clock cannot hold reads as the nearer end of its span; its text is kept among
    // the object's other members under its own key, and written back in its place for as long as
    // the value stays at that end.
    template <class Model> void keepAsWritten(Model& out, std::string_view key) {
        if constexpr (requires { out.unknown; }) out.unknown[std::string(key)] = '"' + beyondClock_ + '"';
        beyondClock_.clear();
    }

    // A member whose key the model does not know: checked and passed over, and kept where the
    // model has room for such members.
    template <class Model> void unknownMember(od::value& value, Model& out, std::string_view key) {
        if constexpr (requires { out.unknown; }) {
            if (!knowsKey<Model>(key)) {
                std::string name(key);
                if (out.unknown.contains(name)) givenTwice(key);
                std::string kept;
                keep(value, kept, name);
                out.unknown[std::move(name)] = std::move(kept);
                return;
            }
        }
        passOver(value);
    }

    // Takes a value as passOver does, and adds its text to `kept` as it is written, every number
    // and escape, but for the white space between tokens. Of a key an object gives twice, the
    // last value counts, in the place of the first, as in a tree; the key is said by its `path`
    // from the member kept ("tags[2].name").
    void keep(od::value& value, std::string& kept, std::string& path) {
        const std::size_t pathSize = path.size();
        switch (json(value.type())) {
        case od::json_type::object: {
            od::object object = json(value.get_object());
            keepObject(object, kept, path);
            break;
        }
        case od::json_type::array: {
            kept.push_back('[');
            std::size_t index = 0;
            eachElement(json(value.get_array()), [&](od::value& item) {
                if (index > 0) kept.push_back(',');
                path.append("[").append(std::to_string(index++)).append("]");
                keep(item, kept, path);
                path.resize(pathSize);
            });
            kept.push_back(']');
            break;
        }
        default: {
            const std::string_view token = withoutSpaceAfter(value.raw_json_token());
            passOver(value);
            kept.append(token);
        }
        }
    }

    void keepObject(od::object& object, std::string& kept, std::string& path) {
        struct Member {
            std::string_view key; // as written
            std::size_t valueBegin = 0;
            std::size_t valueEnd = 0;
            std::size_t counted = 0; // the member whose value counts for this key
        };
        constexpr std::size_t dropped = SIZE_MAX; // counts under an earlier member's key
        std::vector<Member> members;
        std::unordered_map<std::string, std::size_t> firstWithKey;
        const std::size_t start = kept.size();
        const std::size_t pathSize = path.size();
        kept.push_back('{');
        eachMember(object, [&](od::field& field) {
            const std::string_view written = writtenKey(field);
            std::string key(keyText(field));
            if (!members.empty()) kept.push_back(',');
            kept.append("\"").append(written).append("\":");
            const std::size_t valueBegin = kept.size();
            path.append(".").append(key);
            keep(field.value(), kept, path);
            path.resize(pathSize);
            members.push_back({written, valueBegin, kept.size(), members.size()});
            const auto [first, isFirst] = firstWithKey.try_emplace(std::move(key), members.size() - 1);
            if (isFirst) return;
            givenTwice(path + "." + first->first);
            members[first->second].counted = members.size() - 1;
            members.back().counted = dropped;
        });
        if (firstWithKey.size() == members.size()) {
            kept.push_back('}');
            return;
        }
        std::string once = "{";
        for (const Member& member : members) {
            if (member.counted == dropped) continue;
            const Member& counted = members[member.counted];
            if (once.size() > 1) once.push_back(',');
            once.append("\"").append(member.key).append("\":");
            once.append(kept, counted.valueBegin, counted.valueEnd - counted.valueBegin);
        }
        kept.resize(start);
        kept.append(once).push_back('}');
    }

    // Takes a value whatever it holds, after checking that it is JSON and nests no deeper than a
    // document may.
    void passOver(od::value& value) {
        switch (json(value.type())) {
        case od::json_type::object: {
            od::object object = json(value.get_object());
            eachMember(object, [this](std::string_view, od::value& member) { passOver(member); });
            break;
        }
        case od::json_type::array:
            eachElement(json(value.get_array()), [this](od::value& item) { passOver(item); });
            break;
        case od::json_type::string:
            if (value.raw_json_token().find('\\') == std::string_view::npos)
                json(value.get_raw_json_string());
            else
                json(value.get_string());
            break;
        case od::json_type::number:
            json(value.get_double());
            break;
        case od::json_type::boolean:
            json(value.get_bool());
            break;
        case od::json_type::null:
            if (!json(value.is_null())) throw NotJson{"not JSON"};
            break;
        }
    }

    od::document* document_ = nullptr;
    const char* end_ = nullptr;
    Date now_;
    Keys keys_;
    std::size_t runBytes_;
    std::vector<ArrayLeft> arraysLeft_;
    std::size_t depth_ = 0;
    std::vector<UUID*> owedIds_;
    std::vector<Date*> undated_;
    std::string escapedKey_;
    std::string beyondClock_; // the text of the last date read, when the clock cannot hold it
    RepairNotes repairs_;
    std::vector<std::string> keysGivenTwice_;
};

// The bytes with the room after them that the parser reads ahead into: in place when the string
// that holds them has it, else a copy.
class PaddedInput {
  public:
    explicit PaddedInput(const DocumentBytes& bytes) {
        std::string_view text = bytes.text();
        std::size_t room = bytes.room();
        // A leading byte order mark is no part of the JSON.
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        if (room >= simdjson::SIMDJSON_PADDING) {
            view_ = simdjson::padded_string_view(text, text.size() + room);
        } else {
            copy_ = simdjson::padded_string(text);
            view_ = copy_;
        }
    }

    simdjson::padded_string_view view() const { return view_; }

  private:
    simdjson::padded_string copy_;
    simdjson::padded_string_view view_;
};

// A large document read in two passes, so that the parser's index of the whole document (four
// bytes for each token) never stands beside the whole model: the first reads all but the elements
// of the top-level arrays and finds where those start; the second reads them a run at a time.
// Nothing when anything in it stops the reading, which the whole reading then says.
template <class Result>
std::optional<Result> readInParts(const PaddedInput& input, Date now, ReadingSizes sizes) {
    const std::string_view parsed = input.view();
    Reading reading(now, Reading::Keys::once, sizes.runBytes);
    Result result{};
    try {
        {
            od::parser parser;
            od::document document;
            if (parser.iterate(input.view()).get(document) != simdjson::SUCCESS) return std::nullopt;
            reading.whole(document, parsed.data() + parsed.size(), result);
        }
        reading.readArraysLeft();
    } catch (const NotJson&) {
        return std::nullopt;
    } catch (const RuleBroken&) {
        return std::nullopt;
    } catch (const KeyTwice&) {
        return std::nullopt;
    }
    reading.finish(result);
    return result;
}

template <class Result>
std::optional<Result> readDocument(const DocumentBytes& bytes, Date now, DecodeFailure* failure,
                                   ReadingSizes sizes) {
    const PaddedInput input(bytes);
    if (input.view().size() >= sizes.inPartsFrom) {
        if (auto result = readInParts<Result>(input, now, sizes)) return result;
    }
    // What the parser reads, which may be a copy of the bytes, less a byte order mark.
    const std::string_view parsed = input.view();
    const char* const end = parsed.data() + parsed.size();
    const std::size_t skipped = bytes.text().size() - parsed.size();
    const auto stopped = [&](std::string reason, const char* at) {
        if (failure)
            *failure = DecodeFailure{{std::move(reason)},
                                     skipped + static_cast<std::size_t>((at ? at : end) - parsed.data())};
    };
    od::parser parser;
    od::document document;
    if (parser.iterate(input.view()).get(document) != simdjson::SUCCESS) {
        stopped("not JSON", nullptr);
        return std::nullopt;
    }
    for (const auto keys : {Reading::Keys::once, Reading::Keys::lastOfEach}) {
        if (keys == Reading::Keys::lastOfEach) document.rewind();
        Reading reading(now, keys);
        try {
            Result result{};
            reading.whole(document, end, result);
            reading.finish(result);
            return result;
        } catch (const NotJson& error) {
            stopped(error.reason, reading.here());
            return std::nullopt;
        } catch (const RuleBroken& error) {
            // Where the first reading stopped is where the bytes first break a rule.
            if (keys == Reading::Keys::once) stopped(error.said(), error.at);
        } catch (const KeyTwice&) {
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<Snapshot> decodeSnapshot(const DocumentBytes& bytes, Date now, DecodeFailure* failure,
                                       ReadingSizes sizes) {
    return readDocument<Snapshot>(bytes, now, failure, sizes);
}

std::optional<ListsAndTasks> decodeListsAndTasks(const DocumentBytes& bytes, Date now, ReadingSizes sizes) {
    return readDocument<ListsAndTasks>(bytes, now, nullptr, sizes);
}

} // namespace vesk
