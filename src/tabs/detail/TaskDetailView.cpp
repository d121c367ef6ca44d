/*
 * Builds the edit screen for one task, with a toolbar of buttons that act on the store by `id_`
 * and a scrolling page holding the title, notes, due date, subtasks and a summary line. The
 * constructor wires each control to its store call, then binds `content_` to `taskDetailContent`.
 * From then on `apply` gets each change with its new content and updates only the parts whose
 * members changed. Title and notes go back to the store through `bindTaskText`, not through
 * `apply`. Once the task is gone, `apply` hides the page and schedules a single close of the
 * detail.
 */
#include "tabs/detail/TaskDetailView.hpp"

#include "core/store/Store.hpp"
#include "shell/anim/Presence.hpp"
#include "shell/anim/Transaction.hpp"
#include "shell/controls/BoxLayouts.hpp"
#include "shell/controls/ClearScroll.hpp"
#include "shell/controls/IconButton.hpp"
#include "shell/controls/SymbolLabel.hpp"
#include "shell/controls/TextField.hpp"
#include "shell/controls/TextLabel.hpp"
#include "shell/state/TarnelUI.hpp"
#include "shell/theme/Fonts.hpp"
#include "shell/theme/Theme.hpp"
#include "tabs/detail/DueDateSection.hpp"
#include "tabs/detail/ListMenuButton.hpp"
#include "tabs/detail/SubtaskSection.hpp"
#include "tabs/detail/TaskDetailContent.hpp"
#include "tabs/detail/TaskTextBinding.hpp"
#include "tabs/tasks/TasksContent.hpp"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vesk {

TaskDetailView::TaskDetailView(Store& store, TarnelUI& ui, ViewServices services, UUID id, QWidget* parent)
    : QWidget(parent), store_(store), ui_(ui), services_(services), id_(id) {
    auto* column = columnLayout(this, 12);

    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(4);
    // Each toolbar button takes its symbol as its object name, so `button(symbol)` can find it
    // later. The button is returned so the star can be kept for restyling in `apply`.
    auto icon = [this, toolbar](const char* symbol, double size, const char* help,
                                std::function<void()> action) {
        auto* button = new IconButton(symbol, size, Theme::text2(), help, std::move(action), this);
        button->setObjectName(symbol);
        toolbar->addWidget(button);
        return button;
    };
    icon("chevron.left", 12, "Back",
         [this] { withAnimation(Animation::tarnelFast, [&] { ui_.closeDetail(); }); });
    // Choosing a list moves this task there by id. The menu's entries and visibility come from
    // `apply`, not from here.
    listMenu_ = new ListMenuButton([this](const UUID& list) { store_.move(id_, list); }, this);
    toolbar->addWidget(listMenu_);
    toolbar->addStretch(1);
    icon("play.fill", 10.5, "Start pomodoro on this task", [this] { startTimer(TimerMode::pomodoro); });
    icon("stopwatch", 11.5, "Start stopwatch on this task", [this] { startTimer(TimerMode::stopwatch); });
    // The click only toggles the flag in the store. `apply` then switches the icon and tint when
    // the task's starred value changes.
    star_ = icon("star", 12, "Star", [this] { store_.toggleStar(id_); });
    icon("trash", 11.5, "Delete", [this] {
        // The task is deleted before the detail closes in the fast animation.
        store_.deleteTask(id_);
        withAnimation(Animation::tarnelFast, [&] { ui_.closeDetail(); });
    });
    column->addLayout(toolbar);

    page_ = new QWidget;
    auto* stack = new QVBoxLayout(page_);
    stack->setContentsMargins(0, 0, 0, 12);
    stack->setSpacing(14);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    title_ = new GrowingTextEdit("Title", Fonts::text(17, FontWeight::semibold), Theme::text(), 1, 3, page_);
    texts->addWidget(title_);
    auto* notesRow = new QHBoxLayout;
    notesRow->setSpacing(8);
    auto* notesIcon = new SymbolLabel("text.alignleft", 11, Theme::text3(), page_);
    notesIcon->setContentsMargins(0, 2, 0, 0);
    notesRow->addWidget(notesIcon, 0, Qt::AlignTop);
    notes_ = new GrowingTextEdit("Add details", Fonts::text(12.5), Theme::text2(), 1, 6, page_);
    notesRow->addWidget(notes_, 1);
    texts->addLayout(notesRow);
    stack->addLayout(texts);
    title_->setOnReturn([this] {
        // Typing goes after the notes, not in front of them.
        notes_->setFocus(Qt::OtherFocusReason);
        notes_->moveCursor(QTextCursor::End);
    });

    due_ = new DueDateSection(store_, services_, id_, page_);
    stack->addWidget(due_);

    // Built for every task: another program may make a subtask top-level, or the reverse.
    subtasks_ = new SubtaskSection(store_, id_, page_);
    stack->addWidget(subtasks_);
    summary_ = new TextLabel("", Fonts::text(11), Theme::text3(), page_);
    summary_->setContentsMargins(0, 4, 0, 0);
    stack->addWidget(summary_);
    stack->addStretch(1);
    // Only the page scrolls, taking all remaining height (stretch 1). The toolbar stays fixed
    // above it.
    column->addWidget(clearScrollArea(page_, this), 1);

    // The content depends on the store, the id, today's date and the calendar, so a new day also
    // reaches `apply` even when the task is unchanged.
    content_.bind([this] { return taskDetailContent(store_, id_, store_.today.get(), services_.calendar); },
                  [this](const ContentChange<TaskDetailContent>& change) { apply(change); });
    // Edits are written to the store as typed. `apply` then shows the store's text back, and
    // `writeTaskText` skips writing text that is already equal.
    bindTaskText(store_, *title_, id_, TaskTextField::title);
    bindTaskText(store_, *notes_, id_, TaskTextField::notes);
}

// Looks the button up by the object name given in the `icon` lambda. A symbol no toolbar button
// carries gives null.
IconButton* TaskDetailView::button(const char* symbol) const {
    return findChild<IconButton*>(symbol);
}

// Starts the timer on this task and switches to the focus tab. The detail itself is not closed
// here.
void TaskDetailView::startTimer(TimerMode mode) {
    store_.start(mode, id_);
    ui_.select(TarnelUI::Tab::focus);
}

void TaskDetailView::apply(const ContentChange<TaskDetailContent>& change) {
    const std::optional<TaskItem>& task = change.now.task;
    if (!task) {
        // Nothing to edit: show an empty area and close, once, outside the store's notification.
        page_->hide();
        listMenu_->hide();
        // `closing_` holds the pending close, so later changes that still find no task do not
        // schedule another. A delay of 0 runs it after the current notification has finished.
        if (!closing_)
            closing_ = services_.queue.schedule(
                0, [this] { withAnimation(Animation::tarnelFast, [&] { ui_.closeDetail(); }); });
        return;
    }
    // No list menu in the content hides the button. Otherwise the button gets the new entries.
    if (change.changed(&TaskDetailContent::listMenu)) {
        listMenu_->setVisible(change.now.listMenu.has_value());
        if (change.now.listMenu) listMenu_->setMenu(*change.now.listMenu);
    }
    if (change.changed(&TaskDetailContent::task)) {
        star_->setIcon(task->starred ? "star.fill" : "star");
        star_->setTint(task->starred ? Theme::star() : Theme::text2());
        const bool done = task->completedAt.has_value();
        // Only the first `editableCharacters` are shown. `writeTaskText` appends the hidden rest
        // after whatever is typed.
        title_->showText(editablePart(task->title));
        title_->setTextColor(done ? Theme::text2() : Theme::text());
        title_->setStruckThrough(done);
        notes_->showText(editablePart(task->notes));
    }
    // The due section is refreshed on a new day as well as on a task change, even when the due
    // value is the same.
    if (change.changed(&TaskDetailContent::task) || change.changed(&TaskDetailContent::today))
        due_->refresh(task->due);
    if (change.changed(&TaskDetailContent::subtasks)) {
        // A hidden field hands the keyboard on to the next one, and typing meant for a
        // subtask would go on into the title: no field keeps it.
        if (!change.now.subtasks) Presence::releaseFocus(subtasks_);
        subtasks_->setVisible(change.now.subtasks.has_value());
        if (change.now.subtasks) subtasks_->refresh(*change.now.subtasks);
    }
    // The summary is replaced only when its text differs from the previous content.
    if (change.changed(&TaskDetailContent::summary))
        summary_->setText(QString::fromStdString(change.now.summary));
}

} // namespace vesk
