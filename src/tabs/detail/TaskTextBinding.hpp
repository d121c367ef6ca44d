#pragma once

#include "core/model/Uuid.hpp"

#include <QString>
#include <cstddef>
#include <string>

namespace vesk {

class GrowingTextEdit;
class Store;
class TextField;

enum class TaskTextField { title, notes };

// A title or notes longer than this many characters shows only its beginning in a field: one
// of a megabyte would take seconds to lay out at every keystroke. What follows stays in the
// task, after whatever is typed.
constexpr std::size_t editableCharacters = 10000;
// The beginning of `text` that a field shows.
QString editablePart(const std::string& text);

// Typed text goes straight into the store's task on every keystroke (followed by the part of a
// long text the field does not show), then the ticker check and a debounced save; no undo step,
// no growth. A task that is gone takes nothing.
void writeTaskText(Store& store, const UUID& id, TaskTextField field, const std::string& text);

// Connects a field so that the user's edits are written as above.
void bindTaskText(Store& store, TextField& field, const UUID& id, TaskTextField which);
void bindTaskText(Store& store, GrowingTextEdit& field, const UUID& id, TaskTextField which);

} // namespace vesk
