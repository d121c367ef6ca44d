/*
 * Builds the shell's screen factories. Each lambda captures what its view needs and constructs
 * that view under the given parent only when the shell calls it. The garden's bonsai screens are
 * added in the middle by addBonsaiScreens, which takes only the random source and the queue out of
 * `services`.
 */
#include "app/Screens.hpp"

#include "garden/bonsai/BonsaiScreens.hpp"
#include "garden/tour/TourCard.hpp"
#include "garden/tour/TourOverlay.hpp"
#include "shell/state/TarnelUI.hpp"
#include "tabs/detail/TaskDetailView.hpp"
#include "tabs/focus/FocusView.hpp"
#include "tabs/stats/StatsView.hpp"
#include "tabs/tasks/TasksView.hpp"

namespace vesk {

ScreenFactories makeScreens(Store& store, TarnelUI& ui, ViewServices services, BonsaiEngine& engine,
                            BonsaiThumbnails& thumbnails, const std::shared_ptr<SceneFrames>& frames,
                            BonsaiContent::HelpAtStart help) {
    ScreenFactories screens;
    // store, ui and thumbnails are captured by reference, so they must outlive every factory;
    // services is copied into each lambda.
    screens.tasks = [&store, &ui, services](QWidget* parent) {
        return new TasksView(store, ui, services, parent);
    };
    addBonsaiScreens(screens, store, ui, services.random, services.queue, engine, thumbnails, frames, help);
    screens.taskDetail = [&store, &ui, services](QWidget* parent) -> QWidget* {
        // ui.detailID is read when the factory runs, not when makeScreens does; with no id set the
        // view gets a default UUID.
        return new TaskDetailView(store, ui, services, ui.detailID.get().value_or(UUID{}), parent);
    };
    screens.focus = [&store, services](QWidget* parent) -> QWidget* {
        return new FocusView(store, services, parent);
    };
    screens.stats = [&store, services](QWidget* parent) { return new StatsView(store, services, parent); };
    screens.tourOverlay = [&ui](QWidget* parent) -> QWidget* { return new TourOverlay(ui, parent); };
    screens.tourCard = [&store, &ui, services, &thumbnails](QWidget* parent) -> QWidget* {
        return new TourCard(store, ui, services.random, thumbnails, parent);
    };
    return screens;
}

} // namespace vesk
