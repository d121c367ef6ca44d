/*
 * Starts the program and ends it with a save. Launching builds the real platform services and sets
 * up the quit paths first. It then opens the store, using the file claim and any reading done
 * ahead of launch. Next it builds the panel, the bonsai engine and the screens, wires the store's
 * signals to the reactions, and finally hands over to the developer's launch scenario. Each step
 * uses members set by the steps before it, so the order of calls in applicationDidFinishLaunching
 * must be kept. The exit status reports whether any change was left unwritten.
 */
#include "app/AppDelegate.hpp"

#include "app/DataFileClaim.hpp"
#include "app/Screens.hpp"
#include "core/runtime/Calendar.hpp"
#include "core/runtime/SerialFileWriter.hpp"
#include "core/runtime/StandardError.hpp"
#include "core/store/Store.hpp"
#include "devtools/DeveloperLaunch.hpp"
#include "garden/bonsai/BonsaiScreens.hpp"
#include "garden/bonsai/SceneFrames.hpp"
#include "garden/tour/TourDriver.hpp"
#include "platform/AbruptExit.hpp"
#include "platform/GetrandomSource.hpp"
#include "platform/HotKey.hpp"
#include "platform/InotifyFolderWatcher.hpp"
#include "platform/LoginItem.hpp"
#include "platform/PosixFileSystem.hpp"
#include "platform/PulseSound.hpp"
#include "platform/QtMainQueue.hpp"
#include "platform/QtX11Display.hpp"
#include "platform/QuitDeadline.hpp"
#include "platform/SystemClock.hpp"
#include "platform/TerminationSignals.hpp"
#include "platform/ToggleSocket.hpp"
#include "render/engine/BonsaiEngine.hpp"
#include "render/thumbs/BonsaiThumbnails.hpp"
#include "shell/anim/AnimationManager.hpp"
#include "shell/anim/Transaction.hpp"
#include "shell/panel/TarnelController.hpp"
#include "shell/state/StoreReactions.hpp"
#include "shell/state/TarnelUI.hpp"
#include "shell/theme/Fonts.hpp"

#include <QApplication>

namespace vesk {

// The real platform under the store, the panel and the reactions.
struct AppServices {
    SystemClock clock;
    QtMainQueue queue;
    // Members are built in declaration order, so the queue, and the files for the writer and the
    // watcher below, must stay declared before their users. Destruction runs in reverse, so stage
    // and tree go before the services they wrap.
    Subscription animationTicks = AnimationManager::shared().tickOn(queue);
    PosixFileSystem files;
    SerialFileWriter writer{files};
    InotifyFolderWatcher watcher{queue};
    GetrandomSource random;
    Calendar calendar;
    PulseSound sound;
    // May be null: every use checks it, and without a display there is no hot key, no abrupt-exit
    // watch and no display for the controller.
    std::unique_ptr<QtX11Display> x11 = QtX11Display::create();
    // Settled in openStore only when the store may write; otherwise it keeps its default.
    DataFileClaim claim;
    std::unique_ptr<TerminationSignals> terminationSignals;
    std::unique_ptr<AbruptExit> abruptExit;
    // The reactions' views of the UI and the engine, made in wireReactions once both exist.
    std::unique_ptr<RevealStage> stage;
    std::unique_ptr<TreeDisplay> tree;
};

namespace {

// The UI state as the reactions see it.
class UIRevealStage final : public RevealStage {
  public:
    UIRevealStage(TarnelUI& ui, RandomSource& random) : ui_(ui), random_(random) {}
    bool expanded() const override { return ui_.expanded.get(); }
    bool tourRunning() const override { return ui_.tour.get().has_value(); }
    // Copies the pending reveal's from, to and unlocked figures; nullopt when no reveal is
    // pending.
    std::optional<Counts> pendingReveal() const override {
        const auto& reveal = ui_.reveal.get();
        if (!reveal) return std::nullopt;
        return Counts{reveal->from, reveal->to, reveal->unlocked};
    }
    // A new reveal always gets a fresh id and starts locked, animated as the panel opens.
    void beginReveal(std::int64_t from, std::int64_t to) override {
        withAnimation(Animation::tarnelOpen, [&] {
            ui_.setReveal(Reveal{UUID::random(random_), from, to, false});
        });
    }
    // Expects a reveal to be pending, since it reads the current one without checking. The new
    // figures apply without animation.
    void extendReveal(std::int64_t to, bool unlocked) override {
        Reveal next = *ui_.reveal.get();
        next.to = to;
        next.unlocked = unlocked;
        withoutAnimation([&] { ui_.setReveal(next); });
    }
    // Also expects a pending reveal; only the unlocked flag changes, with the fast animation.
    void markRevealUnlocked() override {
        Reveal next = *ui_.reveal.get();
        next.unlocked = true;
        withAnimation(Animation::tarnelFast, [&] { ui_.setReveal(next); });
    }
    void clearReveal() override {
        withAnimation(Animation::tarnelClose, [&] { ui_.setReveal(std::nullopt); });
    }
    // The tint reaches the UI as a packed RGBA value.
    void showToast(const std::string& icon, const std::string& text, const QColor& tint,
                   double seconds) override {
        ui_.showToast(icon, text, tint.rgba(), seconds);
    }

  private:
    TarnelUI& ui_;
    RandomSource& random_;
};

// The reactions' tree requests go to the live renderer, drawn through the live frames.
class EngineTree final : public TreeDisplay {
  public:
    EngineTree(BonsaiEngine& engine, SceneFrames& frames) : engine_(engine), frames_(frames) {}
    void show(std::uint64_t seed, std::int64_t n, std::optional<std::int64_t> from,
              std::function<void()> done) override {
        engine_.show(seed, n, from, std::move(done));
    }
    // The callback runs once the live frames report they are ready.
    void whenDrawable(std::function<void()> then) override { frames_.whenReady(std::move(then)); }

  private:
    BonsaiEngine& engine_;
    SceneFrames& frames_;
};

} // namespace

AppDelegate::AppDelegate(std::vector<std::string> arguments, EnvironmentLookup environment, Ahead ahead)
    : arguments_(std::move(arguments)), environment_(std::move(environment)), ahead_(std::move(ahead)) {}

// Returns an empty Ahead, so the store reads the file itself, when there is no data path or its
// folder does not exist yet. A lock taken here travels in the result so that openStore reuses it
// instead of acquiring a second one.
AppDelegate::Ahead AppDelegate::readDataFileAhead(const EnvironmentLookup& environment) {
    static PosixFileSystem files; // outlives the reading
    const auto path = dataFilePath(environment);
    Ahead ahead;
    // A data folder yet to be made holds nothing to read: it is made once the display is
    // there, so that a start that finds none leaves no folder behind.
    std::error_code error;
    // The error_code overload makes a failed check count as no folder, rather than throwing.
    if (!path || !std::filesystem::is_directory(DataFileLock::lockPath(*path).parent_path(), error))
        return ahead;
    if (DeveloperLaunch::writesUserFiles(environment)) {
        ahead.lock = DataFileLock::acquire(*path);
        const DataFileLock::Attempt& lock = *ahead.lock;
        // Read ahead only by a Vesk that may write it: the lock held, or a file system without locks.
        if (!lock && lock.failure().status != DataFileLock::Status::noLocks) return ahead;
    }
    // The reading runs on the static file system above, which must outlive it.
    ahead.reading = vesk::readDataFileAhead(*path, files, SystemClock().now());
    return ahead;
}

AppDelegate::~AppDelegate() = default;

// Returns early with the claim's outcome when another instance took over the start or the start
// was refused. In that case no UI is built.
AppDelegate::Launch AppDelegate::applicationDidFinishLaunching() {
    services_ = std::make_unique<AppServices>();
    // Placed before the store exists; the quit handlers check store_ for null.
    quitSavesFirst();
    developer_ = std::make_unique<DeveloperLaunch>(arguments_, environment_);
    // The views' faces load while a large data file may still be decoding.
    Fonts::load();
    if (const auto other = openStore(environment_)) return *other;
    developer_->prepare(*store_, services_->clock, services_->random, services_->calendar);
    showTarnel();
    wireReactions();
    openTourWhenNew();
    registerHotKey();
    // Last: the developer's launch scenario, with the quit path above already in place.
    developer_->start(
        *store_, *ui_, *controller_, *engine_,
        [this](std::int64_t from, std::int64_t to, GainReason reason) {
            reactions_->bonsaiGrew(from, to, reason);
        },
        services_->queue, services_->clock, services_->files);
    return Launch::running;
}

void AppDelegate::quitSavesFirst() {
    // Logout, Ctrl+C and a closed terminal end the program like "Quit Vesk", saving first;
    // from the very start, so that one during start-up does not kill it unsaved.
    services_->terminationSignals =
        std::make_unique<TerminationSignals>([](int) { QCoreApplication::quit(); });
    // Every ordinary quit passes through here, so the save in applicationWillTerminate runs before
    // the application ends.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [this] { applicationWillTerminate(); });
    // Qt's own end when the X server goes away skips the quit: the save runs before that end,
    // which says why in Vesk's words.
    if (QtX11Display* x11 = services_->x11.get()) {
        // Worked out now from DISPLAY, which counts as empty when unset, so the message is ready
        // when the display breaks.
        const std::string wentAway = X11Display::wentAway(environment_("DISPLAY").value_or(""));
        services_->abruptExit = std::make_unique<AbruptExit>([x11] { return x11->display().broken(); },
                                                             [this, wentAway] {
                                                                 sayOnStderr(wentAway);
                                                                 // The display can break before the store is open,
                                                                 // hence the check.
                                                                 if (store_)
                                                                     store_->saveNow(SaveOccasion::quit);
                                                                 return 1; // no quit asked for it
                                                             });
    }
}

std::optional<AppDelegate::Launch> AppDelegate::openStore(const EnvironmentLookup& environment) {
    AppServices& s = *services_;
    // The developer launch chooses the file system and writer the store uses, and whether it may
    // write at all.
    const auto files = developer_->storeFiles(s.files, s.writer);
    const auto path = Store::defaultPath(environment, files.files);
    if (!path) {
        sayOnStderr(path.reason() + "; not starting");
        return Launch::refused;
    }
    if (!files.readOnly) {
        // Uses the lock taken in readDataFileAhead when there is one, so the same process never
        // tries to lock the file twice.
        s.claim = DataFileClaim::settle(ahead_.lock ? std::move(*ahead_.lock) : DataFileLock::acquire(*path),
                                        *path, environment("XDG_RUNTIME_DIR"), !developer_->wantsOwnProgram(),
                                        s.queue, [this] { toggleTarnel(); });
        if (s.claim.outcome == DataFileClaim::Outcome::handedOver) return Launch::handedOver;
        if (s.claim.outcome == DataFileClaim::Outcome::refused) return Launch::refused;
    }
    // A link another account planted on the way is not followed, as for the data file.
    std::optional<std::filesystem::path> states;
    // A read-only start gets no state folder; a writable one gets it resolved beside the data
    // file's resolved path.
    if (!files.readOnly)
        if (const auto folder = stateFolder(environment, files.files.resolve(*path)))
            states = files.files.resolve(*folder);
    // get() consumes the reading that was started ahead, and may wait for it to finish. A reading
    // never started gives nullopt.
    store_ = std::make_unique<Store>(*path,
                                     StoreEnvironment{s.clock, s.queue, files.files, files.writer, s.watcher,
                                                      s.random, s.calendar, std::move(states)},
                                     ahead_.reading.valid() ? ahead_.reading.get() : std::nullopt);
    return std::nullopt;
}

void AppDelegate::showTarnel() {
    AppServices& s = *services_;
    ui_ = std::make_unique<TarnelUI>(*store_, s.queue, developer_->tourLog());
    engine_ = std::make_unique<BonsaiEngine>(s.queue, BonsaiEngine::Settings::from(environment_));
    frames_ = makeLiveFrames(*ui_, s.queue);
    tourDriver_ = std::make_unique<TourDriver>(*store_, *ui_, s.queue);
    thumbnails_ = std::make_unique<BonsaiThumbnails>(s.queue);
    const LoginItem login(environment_);
    // Each menu lambda holds its own copy of the login item.
    MenuServices menu{[login] { return login.isEnabled(); },
                      [this, login](bool on) { login.set(on, chosenDataFile(environment_)); },
                      [] { QCoreApplication::quit(); }, [this] { return ui_->hotKeyOurs.get(); }};
    controller_ = std::make_unique<TarnelController>(*store_, *ui_, s.x11 ? &s.x11->display() : nullptr,
                                                     s.queue, s.files, menu, developer_->panelOptions());
    controller_->setScreens(makeScreens(*store_, *ui_, ViewServices{s.clock, s.calendar, s.queue, s.random},
                                        *engine_, *thumbnails_, frames_,
                                        BonsaiContent::helpAtStart(environment_)));
    controller_->show();
    const BonsaiProgress& bonsai = store_->bonsai.get();
    // Shows the tree for the current seed only when the garden has one; otherwise the engine is
    // left as built.
    if (const GardenTree* tree = treeWithSeed(bonsai, bonsai.seed))
        engine_->show(bonsai.seed, shownCubes(*tree));
}

// Must run after showTarnel: the stage wraps ui_, and the tree display wraps engine_ and frames_.
void AppDelegate::wireReactions() {
    AppServices& s = *services_;
    s.stage = std::make_unique<UIRevealStage>(*ui_, s.random);
    s.tree = std::make_unique<EngineTree>(*engine_, *frames_);
    reactions_ = std::make_unique<StoreReactions>(*store_, *s.stage, *s.tree, s.sound, s.queue);
    heard_.listen(store_->timerEvent, [this](TimerEvent event) { reactions_->timerEvent(event); });
    heard_.listen(store_->grew, [this](std::int64_t from, std::int64_t to, GainReason reason) {
        reactions_->bonsaiGrew(from, to, reason);
    });
    heard_.listen(store_->seedlingUnlocked, [this] { reactions_->seedlingUnlocked(); });
    // Sets the onboarded flag that openTourWhenNew checks on the next start.
    heard_.listen(ui_->onboardingFinished,
                  [this] { store_->writePrefs([](Prefs& prefs) { prefs.onboarded = true; }); });
}

void AppDelegate::openTourWhenNew() {
    if (store_->prefs.get().onboarded) return;
    // The tour opens 0.9 s after launch, on the main queue.
    services_->queue.after(0.9, [this] {
        ui_->startTour();
        ui_->expand(TarnelUI::Tab::tasks);
        developer_->tourOpened(*ui_);
    });
}

void AppDelegate::registerHotKey() {
    // Without X11 no hot key is made, but hotKeyChanged still runs so the UI records the key as
    // not ours.
    if (AppServices& s = *services_; s.x11) {
        hotKey_ = std::make_unique<HotKey>(s.x11->display(), s.queue, HotKey::spaceKeyCode,
                                           HotKey::optionModifier, [this] { toggleTarnel(); });
        // Heard as an event: the grab won or lost.
        heard_.watch(hotKey_->registered, [this] { hotKeyChanged(); });
    }
    hotKeyChanged();
}

void AppDelegate::toggleTarnel() {
    if (!ui_) return;
    if (ui_->expanded.get())
        ui_->collapse();
    else
        ui_->expand(TarnelUI::Tab::tasks, TarnelUI::Focus::addField);
}

void AppDelegate::hotKeyChanged() {
    // Only a registered grab counts as ours, so with no hot key this is always false.
    const bool ours = hotKey_ && hotKey_->registered.get();
    ui_->setHotKeyOurs(ours);
    if (!hotKey_) return;
    // For whoever started us from a terminal, wondering why Alt+Space does nothing; not when the
    // display went away, which is said as Vesk ends.
    if (!ours && !services_->x11->display().broken())
        sayOnStderr("Alt+Space is used by another program; trying again every few seconds. Running vesk "
                    "again opens or closes Vesk.");
    else if (hotKeyWasTaken_)
        sayOnStderr("Alt+Space is free now and opens Vesk");
    hotKeyWasTaken_ = !ours;
}

void AppDelegate::applicationWillTerminate() {
    // The quit deadline is armed only after the save has been handed to the writer; the status it
    // carries is worked out at that moment.
    if (store_) store_->saveNow(SaveOccasion::quit);
    QuitDeadline::arm(QuitDeadline::seconds, exitStatus());
}

int AppDelegate::exitStatus() const {
    // Returns 1 while the store still holds changes not yet written, so the exit reports the loss.
    return store_ && store_->hasUnwrittenChanges() ? 1 : 0;
}

} // namespace vesk
