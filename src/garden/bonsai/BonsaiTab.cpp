/*
 * Shows one of three screen widgets in the tab and builds a fresh one whenever the chosen screen
 * changes. The constructor binds the choice to BonsaiContent::screen, fed by the store's bonsai
 * progress and the UI's garden flag. On each change the outgoing widget's Presence is dismissed,
 * and build makes the new widget, places it in the shared grid cell and attaches a Presence with
 * that screen's transition. The first screen appears in place; later ones arrive animated.
 */
#include "garden/bonsai/BonsaiTab.hpp"

#include "core/store/Store.hpp"
#include "garden/bonsai/BonsaiTree.hpp"
#include "garden/garden/GardenView.hpp"
#include "garden/tour/FirstSeedlingView.hpp"
#include "shell/anim/Presence.hpp"
#include "shell/state/TarnelUI.hpp"

#include <QGridLayout>

namespace vesk {

namespace {

using Screen = BonsaiContent::Screen;

// The tree and the garden slide from opposite sides (move −1 and +1 along x), each with a fade;
// the first-seedling screen, and anything that falls out of the switch, only fades.
Transition transitionOf(Screen screen) {
    switch (screen) {
    case Screen::tree:
        return Transition::move(-1, 0).combined(Transition::fade());
    case Screen::garden:
        return Transition::move(1, 0).combined(Transition::fade());
    case Screen::firstSeedling:
        break;
    }
    return Transition::fade();
}

} // namespace

BonsaiTab::BonsaiTab(Store& store, TarnelUI& ui, RandomSource& random, MainQueue& queue, BonsaiEngine& engine,
                     SceneFrames& frames, BonsaiThumbnails& thumbnails, BonsaiContent::HelpAtStart help,
                     QWidget* parent)
    : QWidget(parent), store_(store), ui_(ui), random_(random), queue_(queue), engine_(engine),
      frames_(frames), thumbnails_(thumbnails), help_(help) {
    stack_ = new QGridLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    screen_.bind([this] { return BonsaiContent::screen(store_.bonsai.get(), ui_.gardenOpen.get()); },
                 [this](const ContentChange<BonsaiContent::Screen>& change) {
                     if (Presence* presence = Presence::of(current_)) presence->dismiss(); // none at first
                     // change.before is empty only on the first delivery, so the screen present
                     // when the tab is built appears without animating in.
                     current_ = build(change.now, change.before ? Presence::Arrival::animated
                                                                : Presence::Arrival::inPlace);
                 });
}

QWidget* BonsaiTab::build(Screen screen, Presence::Arrival arrival) {
    QWidget* widget = nullptr;
    switch (screen) {
    case Screen::firstSeedling:
        widget = new FirstSeedlingView(store_, ui_, random_, thumbnails_, this);
        break;
    case Screen::tree:
        widget = new BonsaiTree(store_, ui_, engine_, frames_, help_, this);
        break;
    case Screen::garden:
        widget = new GardenView(store_, ui_, random_, queue_, thumbnails_, this);
        break;
    }
    // Every screen takes cell (0, 0), so the leaving and the arriving screen overlap while their
    // transitions run.
    stack_->addWidget(widget, 0, 0);
    Presence::attach(widget, transitionOf(screen), arrival);
    return widget;
}

} // namespace vesk
