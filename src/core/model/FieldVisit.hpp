#pragma once

#include "core/model/DocumentLayout.hpp"
#include "core/model/ValueHash.hpp"

#include <array>
#include <chrono>
#include <cstddef>
#include <exception>
#include <optional>
#include <tuple>
#include <type_traits>

namespace vesk {

// Equality of one field's values, as the model's equality has it (NaN orders equal).
template <class T> bool sameValue(const T& a, const T& b) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, double>)
        return sameDouble(a, b);
    else
        return a == b;
}

// Whether two values of a field are written alike: dates to the whole second, as the document
// keeps them.
template <class T> bool sameWritten(const T& a, const T& b) {
    return sameValue(a, b);
}
inline bool sameWritten(const Date& a, const Date& b) {
    return std::chrono::floor<std::chrono::seconds>(a) == std::chrono::floor<std::chrono::seconds>(b);
}
inline bool sameWritten(const std::optional<Date>& a, const std::optional<Date>& b) {
    return a.has_value() == b.has_value() && (!a || sameWritten(*a, *b));
}

// A value's fields in the layout's order, found by walking the layout over it: the n-th field
// of every value of a type is the same member.
template <class Model> class LaidOutFields {
  public:
    explicit LaidOutFields(const Model& value) {
        walkLayout(value, [this](const char*, const auto& field, auto) {
            // A model with more fields than this holds is a mistake every test of it finds.
            if (count_ == capacity) std::terminate();
            fields_[count_++] = &field;
        });
    }

    // The field at `index`, of the type the layout gives it there.
    template <class T> const T& at(std::size_t index) const { return *static_cast<const T*>(fields_[index]); }

  private:
    static constexpr std::size_t capacity = 32;
    std::array<const void*, capacity> fields_{};
    std::size_t count_ = 0;
};

// Hands `each(key, field, sameFieldOfOthers...)` every field the document layout lists for the
// model, in its order: what equality, hashing and the merge go through, so that a field added
// to the layout is never left out of them.
template <class Model, class Each, class... Others>
void eachField(Model& value, Each&& each, const Others&... others) {
    const std::tuple<LaidOutFields<Others>...> othersFields{LaidOutFields<Others>(others)...};
    std::size_t index = 0;
    walkLayout(value, [&](const char* key, auto& field, auto) {
        using Field = std::remove_cvref_t<decltype(field)>;
        const std::size_t at = index++;
        std::apply([&](const auto&... fields) { each(key, field, fields.template at<Field>(at)...); },
                   othersFields);
    });
}

// Equality over the layout's fields and the members this program does not know.
template <class Model> bool sameFields(const Model& a, const Model& b) {
    bool same = a.unknown == b.unknown;
    eachField(
        a, [&](const char*, const auto& x, const auto& y) { same = same && sameValue(x, y); }, b);
    return same;
}

// Equality as a document holds the values, dates to the second, with the members this program
// does not know.
template <class Model> bool writtenAlike(const Model& a, const Model& b) {
    bool same = a.unknown == b.unknown;
    eachField(
        a, [&](const char*, const auto& x, const auto& y) { same = same && sameWritten(x, y); }, b);
    return same;
}

template <class Model> std::size_t hashOfFields(const Model& value) {
    std::size_t seed = 0;
    eachField(value, [&](const char*, const auto& field) { hashField(seed, field); });
    return seed;
}

} // namespace vesk
