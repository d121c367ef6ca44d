/*
 * Builds the bonsai scene and keeps it in step with the newest tree request. The constructor sets
 * up materials and then the node graph, and hands both to GrowthAnimation. `show` numbers each
 * request through the shared LatestRequest and builds on the worker; the result is posted back to
 * the main thread, where `receive` drops it if a newer request exists and `apply` installs sky
 * (only when the seed changes), diorama, info and either a growth animation or the final tree.
 * WorkerSide is shared so queued jobs can still reach it after the engine is gone, while the
 * Lifetime token keeps results from reaching a destroyed engine.
 */
#include "render/engine/BonsaiEngine.hpp"

#include "render/engine/SceneLights.hpp"
#include "render/scene/GeneratorAdapters.hpp"
#include "render/scene/GrowthModifiers.hpp"

namespace vesk {

scene::Camera BonsaiEngine::cameraSettings() {
    scene::Camera c;
    c.fieldOfViewDegrees = 30.0f;
    c.zNear = 0.05f;
    c.zFar = 300.0f;
    c.wantsHDR = true;
    c.exposureOffset = -0.35f;
    c.bloomIntensity = 0.22f;
    c.bloomThreshold = 0.92f;
    c.bloomBlurRadius = 8.0f;
    c.ssaoIntensity = 1.0f;
    c.ssaoRadius = 0.16f;
    c.ssaoBias = 0.02f;
    c.ssaoDepthThreshold = 0.25f;
    c.ssaoNormalThreshold = 0.35f;
    c.vignettingIntensity = 0.35f;
    c.vignettingPower = 0.9f;
    c.saturation = 1.08f;
    c.contrast = 0.08f;
    return c;
}

scene::DirectionalLight BonsaiEngine::sunSettings() {
    scene::DirectionalLight sun;
    sun.castsShadow = true;
    sun.shadowMapSize = 2048;
    sun.shadowSampleCount = 8;
    sun.shadowRadius = 3.0f;
    sun.shadowAlpha = 0.6f;
    sun.orthographicScale = 4.4f;
    sun.shadowNear = 1.0f;
    sun.shadowFar = 60.0f;
    sun.shadowBias = 0.5f;
    return sun;
}

namespace {

// Only intensity is set here; colour and direction come per tree through SceneLights in installSky
// and installDiorama.
scene::DirectionalLight plainLight(float intensity) {
    scene::DirectionalLight light;
    light.intensity = intensity;
    return light;
}

// Every material shares the block image and differs only in roughness and later per-material
// values.
std::shared_ptr<scene::Material> blockMaterial(float roughness) {
    auto m = std::make_shared<scene::Material>();
    m->diffuse = scene::blockImage();
    m->diffuseMipmaps = true;
    m->metalness = 0.0f;
    m->roughness = roughness;
    return m;
}

void showPart(scene::Node& node, const std::shared_ptr<scene::Geometry>& geometry,
              const std::shared_ptr<scene::Material>& material) {
    // A null geometry leaves the node empty; a present one gets the material as its only one.
    if (geometry) geometry->materials = {material};
    node.geometry = geometry;
}

} // namespace

BonsaiEngine::Settings BonsaiEngine::Settings::from(const EnvironmentLookup& environment) {
    // An unset variable gives no debug setting.
    return {environment("VESK_DEBUG_GROW")};
}

BonsaiEngine::BonsaiEngine(MainQueue& main, Settings settings)
    : BonsaiEngine(main, std::move(settings), nullptr) {
    // The delegated constructor left `post_` empty; it is replaced here with a poster into the
    // engine's own worker, whose raw pointer stays valid until the destructor resets `worker_`.
    worker_ = std::make_unique<SerialWorker>("vesk.bonsai.worker");
    post_ = [worker = worker_.get()](std::function<void()> job) { worker->post(std::move(job)); };
}

BonsaiEngine::BonsaiEngine(MainQueue& main, Settings settings, WorkerPost worker)
    : main_(main), cameraNode_(scene::Node::make("camera")),
      revealCameraNode_(scene::Node::make("revealCamera")), renderDelegate_(scene::blockImage()),
      content_(scene::Node::make("content")), woodNode_(scene::Node::make("wood")),
      leafNode_(scene::Node::make("leaves")), potNode_(scene::Node::make("pot")),
      groundNode_(scene::Node::make("ground")), standNode_(scene::Node::make("stand")),
      growNode_(scene::Node::make("grow")), shrinkNode_(scene::Node::make("shrink")),
      sunNode_(scene::Node::make("sun")), fillNode_(scene::Node::make("fill")),
      rimNode_(scene::Node::make("rim")), sparkRoot_(scene::Node::make("sparks")), post_(std::move(worker)) {
    // Both must run before GrowthAnimation is made, since it takes these nodes and materials.
    setupMaterials(settings);
    setupScene();
    GrowthAnimation::Scene parts{content_,        woodNode_,          leafNode_,         growNode_,
                                 shrinkNode_,     sparkRoot_,         revealCameraNode_, cameraNode_,
                                 materials_.wood, materials_.leaf,    materials_.grow,   materials_.shrink,
                                 orbitTarget_,    scene::sparkImage()};
    animation_ =
        std::make_unique<GrowthAnimation>(main_, std::move(parts), [this](std::int64_t n) { shownN.set(n); });
}

BonsaiEngine::~BonsaiEngine() {
    // Whatever is still queued is stale from here on and returns at once.
    workerSide_->latest.next();
    worker_.reset();
}

void BonsaiEngine::setupMaterials(const Settings& settings) {
    // Order follows Materials: wood 0.85, leaf 0.6, grow 0.62, shrink 0.62, pot 0.3, ground 0.95,
    // stand 0.55.
    materials_ = {blockMaterial(0.85f), blockMaterial(0.6f),  blockMaterial(0.62f), blockMaterial(0.62f),
                  blockMaterial(0.3f),  blockMaterial(0.95f), blockMaterial(0.55f)};
    materials_.leaf->geometryModifier = scene::windGeometry();
    materials_.leaf->surfaceModifier = scene::glowSurface();
    // Grow and shrink share the same modifiers and are told apart by growDir, set below to +1 and
    // -1.
    for (const auto& m : {materials_.grow, materials_.shrink}) {
        m->geometryModifier = scene::growGeometry();
        m->surfaceModifier = scene::flashSurface();
    }
    for (const auto& m : {materials_.leaf, materials_.grow, materials_.shrink}) {
        // Starting values only: treeH is replaced on each apply and glow whenever a new sky is
        // installed.
        m->setValue("windAmp", 0.01f);
        m->setValue("treeH", 10.0f);
        m->setValue("glow", 0.05f);
    }
    if (settings.debugGrow) {
        materials_.grow->emission = {1.0f, 0.0f, 1.0f};
        if (*settings.debugGrow == "plain") {
            materials_.grow->geometryModifier = {};
            materials_.grow->surfaceModifier = {};
        }
    }
    materials_.grow->setValue("growDir", 1.0f);
    materials_.grow->setValue("growT", 0.0f);
    materials_.shrink->setValue("growDir", -1.0f);
    materials_.shrink->setValue("growT", 0.0f);
    materials_.stand->clearCoat = 0.15f;
    materials_.stand->clearCoatRoughness = 0.3f;
    materials_.pot->clearCoatRoughness = 0.08f;
}

void BonsaiEngine::setupScene() {
    const auto& root = scene_.root();
    root->addChild(content_);
    // These seven sit under `content_`, so the scale and offset set in apply move them while
    // cameras and lights, on the root, stay put.
    for (const auto& node :
         {potNode_, groundNode_, standNode_, woodNode_, leafNode_, growNode_, shrinkNode_}) {
        node->castsShadow = true;
        content_->addChild(node);
    }
    scene_.backgroundColor = {0.0f, 0.0f, 0.0f};

    cameraNode_->camera = cameraSettings();
    // Both cameras aim at the same target from different offsets.
    cameraNode_->setPosition(orbitTarget_ + scene::orbitOffset(0.35f, 0.2f, 12.1f));
    cameraNode_->lookAt(orbitTarget_);
    revealCameraNode_->camera = cameraSettings();
    revealCameraNode_->setPosition(orbitTarget_ + scene::orbitOffset(0.25f, 0.16f, 10.6f));
    revealCameraNode_->lookAt(orbitTarget_);
    root->addChild(cameraNode_);
    root->addChild(revealCameraNode_);

    sunNode_->light = sunSettings();
    fillNode_->light = plainLight(SceneLights::fillIntensity);
    rimNode_->light = plainLight(SceneLights::rimIntensity);
    for (const auto& node : {sunNode_, fillNode_, rimNode_})
        root->addChild(node);
    renderDelegate_.orbitTarget = orbitTarget_;
    root->addChild(renderDelegate_.falling.node());
    root->addChild(sparkRoot_);
}

void BonsaiEngine::show(std::uint64_t seed, std::int64_t n, std::optional<std::int64_t> from,
                        std::function<void()> done) {
    // Taking a new number makes every earlier request stale at once.
    const auto id = std::int64_t(workerSide_->latest.next());
    // The shown diorama key goes along only when the seed is unchanged; a new seed sends none.
    BuildRequest request{id,          seed, n, from, seed == shownSeed_ ? shownDioramaKey_ : std::nullopt,
                         orbitTarget_};
    // `done` is the caller's: it travels back to the main thread whatever happens, and is
    // called or dropped there, never on the worker.
    post_([side = workerSide_, request, &main = main_, engine = this, alive = lifetime_.token(),
           done = std::move(done)]() mutable {
        const auto current = [&] {
            return side->latest.isCurrent(LatestRequest::Generation(request.request));
        };
        // Currency is checked before building and passed in so the build can stop part-way; a
        // stale request yields nothing.
        auto built = current() ? buildTree(side->caches, request, current) : std::nullopt;
        if (!built) {
            // `done` is not called, only carried back inside an empty job.
            if (done) main.post([done = std::move(done)] {});
            return;
        }
        // Counted even if the main thread then drops the result.
        ++side->finished;
        main.post([engine, alive, built = std::move(*built), done = std::move(done)]() mutable {
            // If the engine is gone, the tree and `done` are dropped with this job.
            if (alive.alive()) engine->receive(std::move(built), std::move(done));
        });
    });
}

void BonsaiEngine::receive(Built built, std::function<void()> done) {
    // Overtaken while it was handed over: only the main thread makes requests, so the newest
    // number cannot change under this check.
    if (!workerSide_->latest.isCurrent(LatestRequest::Generation(built.request))) return;
    apply(std::move(built), std::move(done));
}

void BonsaiEngine::apply(Built built, std::function<void()> done) {
    // Any running growth ends before its nodes and materials are reused for the new tree.
    animation_->finish(GrowthAnimation::Completion::dropped);
    // The first apply always installs a sky, since no seed was shown yet.
    if (shownSeed_ != built.seed) installSky(built);
    installDiorama(built.diorama);
    info.set(built.info);
    shownSeed_ = built.seed;
    // Tree height feeds the leaf and growth shaders on every apply, not only with a new sky.
    for (const auto& m : {materials_.leaf, materials_.grow, materials_.shrink})
        m->setValue("treeH", built.treeHeight);

    GrowthAnimation::Final final{built.request, built.n, built.wood, built.leaves, built.frame};
    // With an animation, `done` waits for it; without one the final tree and frame go in at once
    // and `done` runs now.
    if (built.animation) {
        animation_->start(std::move(final), std::move(*built.animation), std::move(done));
    } else {
        content_->setScale(built.frame.scale);
        content_->setPosition(built.frame.offset);
        animation_->installFinal(final);
        if (done) done();
    }
    // Falling leaves are set from each build, sky change or not.
    configureFalling(built.falling);
}

void BonsaiEngine::installSky(const Built& built) {
    scene_.lightingEnvironment = built.sky.sky;
    scene_.lightingEnvironmentIntensity = built.palette.ambient;
    scene_.backgroundImage = built.sky.backdrop;
    SceneLights{*sunNode_, *fillNode_, *rimNode_}.color(built.palette);
    for (const auto& m : {materials_.leaf, materials_.grow, materials_.shrink})
        m->setValue("glow", built.glow * 0.8f);
}

void BonsaiEngine::installDiorama(const DioramaGeometry& diorama) {
    // A build without the diorama keeps the pot, ground, stand and key already shown.
    if (diorama.included) {
        showPart(*potNode_, diorama.pot, materials_.pot);
        showPart(*groundNode_, diorama.ground, materials_.ground);
        showPart(*standNode_, diorama.stand, materials_.stand);
        shownDioramaKey_ = diorama.key;
    }
    // A glazed pot gets 0.1 more roughness and a clear coat of 0.7; an unglazed one has none,
    // replacing whatever was set before.
    materials_.pot->roughness = diorama.glazed ? diorama.glazeRoughness + 0.1f : diorama.glazeRoughness;
    materials_.pot->clearCoat = diorama.glazed ? 0.7f : 0.0f;
    // The lights are re-aimed on every apply from the diorama's sun direction.
    SceneLights{*sunNode_, *fillNode_, *rimNode_}.aim(orbitTarget_, diorama.sunDir);
}

void BonsaiEngine::configureFalling(const FallingSetup& setup) {
    renderDelegate_.falling.configure(setup.config());
}

void BonsaiEngine::orbitCamera(float fromYaw, float toYaw, double durationSeconds) {
    animation_->orbit(fromYaw, toYaw, durationSeconds);
}

void BonsaiEngine::freezeAnimation(float progress) {
    animation_->freeze(progress);
}

} // namespace vesk
