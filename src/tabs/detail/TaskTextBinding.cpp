#include "tabs/detail/TaskTextBinding.hpp"

#include "core/model/TaskViews.hpp"
#include "core/model/TextBeginning.hpp"
#include "core/store/Store.hpp"
#include "shell/controls/TextField.hpp"

namespace vesk {

namespace {

// Where the part of `text` that a field shows ends, in bytes.
std::size_t editableEnd(const std::string& text) {
    return textBeginning(text, editableCharacters).size();
}

} // namespace

QString editablePart(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(editableEnd(text)));
}

void writeTaskText(Store& store, const UUID& id, TaskTextField field, const std::string& text) {
    const auto member = field == TaskTextField::title ? &TaskItem::title : &TaskItem::notes;
    const auto task = taskWithID(store.tasks.get(), id);
    if (!task) return;
    const std::string& before = task.value().*member;
    const std::string written = text + before.substr(editableEnd(before));
    // The same text saves nothing: a field also reports the text the view put in it.
    if (before != written) store.update(id, [&](TaskItem& item) { item.*member = written; });
}

void bindTaskText(Store& store, TextField& field, const UUID& id, TaskTextField which) {
    QObject::connect(&field, &QLineEdit::textEdited, &field, [&store, id, which](const QString& text) {
        writeTaskText(store, id, which, text.toStdString());
    });
}

void bindTaskText(Store& store, GrowingTextEdit& field, const UUID& id, TaskTextField which) {
    // Also fires when the view shows the store's text; writing the same text is a no-op.
    QObject::connect(&field, &QPlainTextEdit::textChanged, &field, [&store, &field, id, which] {
        writeTaskText(store, id, which, field.toPlainText().toStdString());
    });
}

} // namespace vesk
