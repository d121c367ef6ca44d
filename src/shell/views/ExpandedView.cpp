/*
 * Lays out the expanded tarnel as one column: the top bar, a tab area where every screen shares a
 * single grid cell, and a slot for the tour card. Bindings pick the screen from UI state and swap
 * it through Presence transitions, and also apply the chrome (bar height and card mode), the fixed
 * size and the tour overlay. A watch on ui_.expanded builds the screen anew each time the tarnel
 * opens. Screens come from factories_; a missing factory gives a frame that shows only the
 * screen's name. Until the tarnel first opens, current_ is null, so showScreen builds nothing.
 */
#include "shell/views/ExpandedView.hpp"

#include "shell/anim/Presence.hpp"
#include "shell/anim/Transaction.hpp"
#include "shell/controls/TextLabel.hpp"
#include "shell/controls/ThemedMenu.hpp"
#include "shell/state/TarnelUI.hpp"
#include "shell/theme/Fonts.hpp"
#include "shell/theme/Theme.hpp"
#include "shell/views/TopBar.hpp"

#include <QGridLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace vesk {
namespace {

QWidget* namedFrame(const QString& name, QWidget* parent) {
    auto* frame = new QWidget(parent);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TextLabel(name, Fonts::text(12, FontWeight::medium), Theme::text3(), frame), 0,
                      Qt::AlignCenter);
    return frame;
}

// The list and the detail slide in opposite horizontal directions as well as fading; every other
// screen only fades.
Transition transitionOf(ExpandedView::Screen screen) {
    switch (screen) {
    case ExpandedView::Screen::tasks:
        return Transition::move(-1, 0).combined(Transition::fade());
    case ExpandedView::Screen::taskDetail:
        return Transition::move(1, 0).combined(Transition::fade());
    default:
        return Transition::fade();
    }
}

// Only these two steps replace the tabs with the card; no tour at all compares unequal to both.
bool showsCard(const std::optional<TourStep>& step) {
    return step == TourStep::welcome || step == TourStep::seedling;
}

} // namespace

ExpandedView::ExpandedView(Store& store, TarnelUI& ui, MenuServices menuServices, ScreenFactories factories,
                           QWidget* parent)
    : QWidget(parent), ui_(ui), factories_(std::move(factories)) {
    column_ = new QVBoxLayout(this);
    column_->setSpacing(0);
    column_->setContentsMargins(31, 0, 31, 14);

    topBar_ = new TopBar(store, ui, std::move(menuServices), this);
    column_->addWidget(topBar_);

    tabArea_ = new QWidget(this);
    // A menu of a screen, however long, never covers the top bar.
    ThemedMenu::keepMenusBelowTopOf(*tabArea_);
    // Every screen in one cell: the leaving one slides or fades out over the arriving one.
    stack_ = new QGridLayout(tabArea_);
    // The 8-point top margin separates the screens from the bar.
    stack_->setContentsMargins(0, 8, 0, 0);
    column_->addWidget(tabArea_, 1);

    tourCardSlot_ = new QWidget(this);
    auto* cardColumn = new QVBoxLayout(tourCardSlot_);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    tourCardSlot_->hide();
    column_->addWidget(tourCardSlot_, 1);

    screen_.bind([this] { return screenFor(ui_); },
                 [this](const ContentChange<Screen>& change) { showScreen(change); });
    // After the screen, so that a tour card is built before its slot shows.
    chrome_.bind(
        [this] {
            // The bar is the notch area's height rounded, but at least 30: 24.4 gives 30 and 37.6
            // gives 38.
            return Chrome{static_cast<int>(std::lround(std::max(ui_.metrics.get().topHeight, 30.0))),
                          screenFor(ui_) == Screen::tourCard};
        },
        [this](const ContentChange<Chrome>& change) { applyChrome(change.now); });
    opened_.watch(ui_.expanded, [this] { tarnelOpened(); });
    size_.bind(
        [this] {
            return TarnelUI::Size{ui_.expandedWidth(), ui_.expandedHeight()};
        },
        [this](const ContentChange<TarnelUI::Size>& change) {
            setFixedSize(static_cast<int>(change.now.width), static_cast<int>(change.now.height));
        });
    // Called once at construction, so a tarnel already expanded when this view is built gets its
    // screen now.
    tarnelOpened();
    spotlit_.bind(
        [this] {
            const auto step = ui_.tour.get();
            // The overlay needs a tour step with a spotlight target and a factory that builds it.
            return step && spotlightTarget(*step) && factories_.tourOverlay;
        },
        [this](const ContentChange<bool>& change) { showTourOverlay(change.now); });
}

void ExpandedView::showTourOverlay(bool shown) {
    // Nothing to do when the overlay is already in the requested state.
    if (shown == (overlay_ != nullptr)) return;
    if (!shown) {
        Presence* presence = Presence::of(overlay_);
        // overlay_ is cleared at once; the Presence then fades out the old widget.
        overlay_ = nullptr;
        withAnimation(Animation::tarnelFast, [&] { presence->dismiss(); });
        return;
    }
    overlay_ = factories_.tourOverlay(this);
    // Covers the whole view; resizeEvent keeps it that size.
    overlay_->setGeometry(rect());
    // Hidden before its Presence is attached, which then brings it in with a fade through
    // setPresent.
    overlay_->hide();
    auto* presence = new Presence(overlay_, Transition::fade());
    // Raised above the screens in the grid cell.
    overlay_->raise();
    withAnimation(Animation::tarnelFast, [&] { presence->setPresent(true); });
}

void ExpandedView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (overlay_) overlay_->setGeometry(rect());
}

ExpandedView::Screen ExpandedView::screenFor(const TarnelUI& ui) {
    // A card step takes precedence over the selected tab.
    if (showsCard(ui.tour.get())) return Screen::tourCard;
    switch (ui.tab.get()) {
    case TarnelUI::Tab::tasks:
        return ui.detailID.get() ? Screen::taskDetail : Screen::tasks;
    case TarnelUI::Tab::bonsai:
        return Screen::bonsai;
    case TarnelUI::Tab::focus:
        return Screen::focus;
    case TarnelUI::Tab::stats:
        return Screen::stats;
    }
    // Reached only for a tab value that matches no case.
    return Screen::tasks;
}

QWidget* ExpandedView::build(Screen screen, QWidget* parent, Presence::Arrival arrival) const {
    // Both arrays are indexed by the Screen value, so their order must follow the enum's.
    static constexpr std::array<const char*, 6> names{"Tasks", "Task detail", "Bonsai",
                                                      "Focus", "Stats",       "Tour"};
    const std::array<const ScreenFactory*, 6> factories{&factories_.tasks,  &factories_.taskDetail,
                                                        &factories_.bonsai, &factories_.focus,
                                                        &factories_.stats,  &factories_.tourCard};
    const auto index = static_cast<std::size_t>(screen);
    const ScreenFactory& factory = *factories[index];
    QWidget* widget = factory ? factory(parent) : namedFrame(names[index], parent);
    // The card goes into its slot's own column, with no Presence, and is shown directly.
    if (screen == Screen::tourCard) {
        parent->layout()->addWidget(widget);
        widget->show();
        return widget;
    }
    // Every other screen shares cell (0, 0), and its Presence plays its transition as it arrives
    // or leaves.
    stack_->addWidget(widget, 0, 0);
    Presence::attach(widget, transitionOf(screen), arrival);
    return widget;
}

void ExpandedView::showScreen(const ContentChange<Screen>& change) {
    if (current_) { // else built once the tarnel opens
        // A card has no Presence, so a card that is leaving is hidden and deleted straight away.
        dismiss(current_, change.before && *change.before == Screen::tourCard);
        current_ = build(change.now, change.now == Screen::tourCard ? tourCardSlot_ : tabArea_,
                         Presence::Arrival::animated);
        // Records whether this screen was built while expanded, which tarnelOpened reads to decide
        // whether to rebuild it.
        shownExpanded_ = ui_.expanded.get();
    }
}

void ExpandedView::dismiss(QWidget* screen, bool card) {
    // A widget without a Presence ends the same way as a card.
    if (Presence* presence = card ? nullptr : Presence::of(screen)) {
        presence->dismiss();
        return;
    }
    Presence::releaseFocus(screen);
    screen->hide();
    // Deleted later rather than at once, so the widget outlives the event now being handled.
    screen->deleteLater();
}

void ExpandedView::tarnelOpened() {
    // Only an opening matters; a collapse leaves the screen until the next one.
    if (!ui_.expanded.get()) return;
    const bool card = screen() == Screen::tourCard;
    if (!current_) {
        // Not before the tarnel first opens: it starts closed, and a long task list would cost
        // its rows before the pill could show.
        current_ = build(screen(), card ? tourCardSlot_ : tabArea_, Presence::Arrival::inPlace);
    } else if (shownExpanded_) {
        // A collapse ended the screen's showing as leaving it for another tab does: it comes
        // back built anew, its typed text, open fields and sections gone. Swapped before it shows.
        QWidget* ended = current_;
        withoutAnimation([&] { dismiss(ended, card); });
        current_ = build(screen(), card ? tourCardSlot_ : tabArea_, Presence::Arrival::inPlace);
    }
    // From here on, showScreen builds each screen change as it happens.
    shownExpanded_ = true;
}

void ExpandedView::applyChrome(const Chrome& chrome) {
    topBar_->setFixedHeight(chrome.barHeight);
    // Card mode hides the bar and the tabs, leaving only the card's slot.
    topBar_->setVisible(!chrome.card);
    tabArea_->setVisible(!chrome.card);
    tourCardSlot_->setVisible(chrome.card);
    // The tour card sits below a clear band as high as the bar, 6 points lower, 16 from the bottom.
    tourCardSlot_->setContentsMargins(0, chrome.barHeight + 6, 0, 0);
    column_->setContentsMargins(31, 0, 31, chrome.card ? 16 : 14);
}

} // namespace vesk
