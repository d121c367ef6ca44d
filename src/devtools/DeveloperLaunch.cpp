/*
 * Turns the developer's command-line words and environment into the few points where a developer's
 * start-up departs from the user's. `takeOver` runs before the application exists and may end the
 * process with its own status. Otherwise the constructor parses the words into `Debug` options and
 * reads VESK_VIDEO, and the shell then asks for the store files, panel options and tour log. After
 * that it calls `prepare` on the store before the UI exists, `tourOpened` when the tour appears,
 * and `start` last, once the queue and quit path are ready. Read-only file wrappers are made on
 * first need and owned by this object.
 */
#include "devtools/DeveloperLaunch.hpp"

#include "core/runtime/SerialFileWriter.hpp"
#include "core/runtime/StandardError.hpp"
#include "core/store/Store.hpp"
#include "devtools/Demo.hpp"
#include "devtools/EngineStress.hpp"
#include "devtools/ReadOnlyFiles.hpp"
#include "devtools/SceneScript.hpp"
#include "devtools/VideoScene.hpp"
#include "devtools/VideoTools.hpp"
#include "render/engine/BonsaiEngine.hpp"
#include "shell/anim/Transaction.hpp"
#include "shell/controls/PendingPicture.hpp"
#include "shell/panel/TarnelPanel.hpp"
#include "shell/state/TarnelUI.hpp"

#include <QCoreApplication>
#include <algorithm>
#include <iostream>
#include <utility>

namespace vesk {
namespace {

// Makes the tree with `seed` the current one, planting it with no cubes when the garden
// lacks it; seed 0 too, which then shows no tree, as a current seed of 0 does everywhere.
void forceSeed(Store& store, std::uint64_t seed, const Clock& clock, RandomSource& random) {
    // Plants a tree with zero cubes only when no tree has the seed yet, so forcing the same seed
    // twice still leaves one tree with that seed.
    store.seed([&](Snapshot& data) {
        BonsaiProgress& progress = *data.bonsai;
        if (!treeWithSeed(progress, seed))
            progress.garden.push_back(GardenTree{UUID::random(random), seed, clock.now(), 0});
        progress.seed = seed;
    });
}

} // namespace

// The checks run in this order, so the earlier mode wins when the words name more than one. Help
// is looked for before unknown words are refused, so "--help" beside a mistyped option still
// prints the usage with status 0.
std::optional<int> DeveloperLaunch::takeOver(int argc, char** argv, const EnvironmentLookup& environment) {
    const std::vector<std::string> words(argv, argv + argc);
    if (const auto stress = EngineStressPlan::find(words)) {
        // No display is needed: a plain event loop runs the timers.
        QCoreApplication app(argc, argv);
        // The local `app` exists for the whole of `EngineStress::run`, whose event loop needs it,
        // and is destroyed on return.
        return EngineStress::run(*stress, BonsaiEngine::Settings::from(environment), std::cout);
    }
    if (std::find(words.begin(), words.end(), "--render-frames") != words.end())
        return VideoTools::renderFrames(words);
    if (std::find(words.begin(), words.end(), Debug::helpWord) != words.end()) {
        std::cout << Debug::usage();
        return 0;
    }
    // A mistyped developer option would otherwise start the real program on the user's data.
    if (const auto refusal = Debug::refusal(words)) {
        // The refusal comes first, then a blank line, then the full usage; status 2 tells a script
        // the words were refused.
        sayOnStderr(*refusal + "\n\n" + Debug::usage());
        return 2;
    }
    // Nothing here means the words are for the application itself, which then starts as usual.
    return std::nullopt;
}

DeveloperLaunch::DeveloperLaunch(const std::vector<std::string>& arguments, EnvironmentLookup environment)
    : options_(arguments), environment_(std::move(environment)), videoScene_(environment_("VESK_VIDEO")) {}

DeveloperLaunch::~DeveloperLaunch() = default;

// Any option that differs from a default-made `Debug`, or a set VESK_VIDEO, asks for a program of
// its own.
bool DeveloperLaunch::wantsOwnProgram() const {
    return options_ != Debug() || videoScene_;
}

// With VESK_VIDEO unset this is true. With VESK_VIDEO set it is true only when TARNEL_DATA is set
// and not empty; unset or empty TARNEL_DATA gives false.
bool DeveloperLaunch::writesUserFiles(const EnvironmentLookup& environment) {
    const auto data = environment("TARNEL_DATA");
    return !environment("VESK_VIDEO") || (data && !data->empty());
}

DeveloperLaunch::StoreFiles DeveloperLaunch::storeFiles(FileSystem& files, FileWriter& writer) {
    if (writesUserFiles(environment_)) return {files, writer, false};
    // The wrappers are made on the first call and reused afterwards, so a later call returns them
    // even when it passes other `files`.
    if (!readOnlyFiles_) {
        readOnlyFiles_ = std::make_unique<ReadOnlyFiles>(files);
        // The writer works through `readOnlyFiles_`; it is declared after it, so it is destroyed
        // first.
        readOnlyWriter_ = std::make_unique<SerialFileWriter>(*readOnlyFiles_);
    }
    return {*readOnlyFiles_, *readOnlyWriter_, true};
}

PanelOptions DeveloperLaunch::panelOptions() const {
    // The panel is pinned for a snapshot or a video scene, but pointer input is ignored only for a
    // video scene.
    return {.pinned = options_.snapshot || videoScene_, .pointerIgnored = videoScene_.has_value()};
}

std::ostream* DeveloperLaunch::tourLog() const {
    return environment_("VESK_TOUR_LOG") ? &std::cout : nullptr;
}

void DeveloperLaunch::prepare(Store& store, const Clock& clock, RandomSource& random,
                              const Calendar& calendar) const {
    // Scene data is seeded first, then demo data, then the forced seed and cube count, so the
    // forced values are applied on top of whatever data was seeded.
    if (videoScene_)
        VideoTools::seed(store, VideoTools::videoTree(environment_), VideoTools::videoIteration(environment_),
                         clock, random, calendar);
    if (options_.demo) Demo::seed(store, clock, random, calendar);
    if (options_.seed) forceSeed(store, *options_.seed, clock, random);
    if (options_.iteration) store.debugSetIteration(*options_.iteration);
    if (options_.onboarding) store.writePrefs([](Prefs& prefs) { prefs.onboarded = false; });
}

void DeveloperLaunch::tourOpened(TarnelUI& ui) const {
    // The pages of "--onboarding 1…6"; 2 goes on from the welcome page as its button does.
    constexpr TourStep pages[] = {TourStep::seedling, TourStep::welcome, TourStep::openBonsai,
                                  TourStep::garden,   TourStep::focus,   TourStep::yourTurn};
    // Page 4 first selects the bonsai tab, then sets the garden step. Page 2 calls `advanceTour`
    // instead of `setTour`. The range check keeps `pages[page - 1]` in bounds, and no option (0)
    // leaves the tour alone.
    const std::int64_t page = options_.onboarding.value_or(0);
    if (page < 1 || page > 6) return;
    if (page == 2) return ui.advanceTour(TourStep::welcome);
    if (page == 4) withAnimation(Animation::tarnel, [&] { ui.select(TarnelUI::Tab::bonsai); });
    ui.setTour(pages[page - 1]);
}

void DeveloperLaunch::start(Store& store, TarnelUI& ui, TarnelController& controller, BonsaiEngine& engine,
                            Debug::GrowthReaction bonsaiGrew, MainQueue& queue, const Clock& clock,
                            FileSystem& files) const {
    if (options_.fakeNotch) ui.setMetrics(ScreenMetrics{true, 185, 32});
    // The stage's callbacks hold `controller` and `engine` by reference and may run from queued
    // tasks, so both must still be alive when those tasks fire.
    options_.run(store, ui,
                 {queue, environment_,
                  [&controller](const std::filesystem::path& path) { return controller.snapshot(path); },
                  [&controller] { return controller.panel() && PendingPicture::any(*controller.panel()); },
                  [&engine](float progress) { engine.freezeAnimation(progress); }, std::move(bonsaiGrew),
                  [](int status) { QCoreApplication::exit(status); }, sayOnStderr});
    // The scenario options have already run, so a video scene plays on top of them.
    if (!videoScene_) return;
    VideoTools::runScene(
        *videoScene_, store, ui,
        {queue, clock, files, environment_("VESK_VIDEO_T0"),
         [&engine](float from, float to, double seconds) { engine.orbitCamera(from, to, seconds); },
         [] { QCoreApplication::quit(); }});
}

} // namespace vesk
