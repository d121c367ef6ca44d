#include "garden/bonsai/SceneFrames.hpp"

#include "core/runtime/StandardError.hpp"
#include "render/gl/OffscreenRenderer.hpp"
#include "render/gl/SceneRenderer.hpp"
#include "render/live/WarmRenderer.hpp"

#include <malloc.h>

namespace vesk {

SceneFrames::SceneFrames(MainQueue& queue, std::vector<QSize> warmSizes) : queue_(queue) {
    for (const QSize& size : warmSizes)
        warmSizes_.emplace_back(size.width(), size.height());
}

SceneFrames::~SceneFrames() {
    // The context goes on this thread, made or still being made, without its warm-up's
    // remaining frames: a quit does not wait for them.
    stopMaking_ = true;
    if (making_.valid()) renderer_ = making_.get();
}

void SceneFrames::warm() {
    if (renderer_ || making_.valid() || unavailable_) return;
    // A context still going is gone first: the two never hold their memory at once.
    making_ = std::async(std::launch::async, [this, sizes = warmSizes_, previous = std::move(dropping_)] {
        if (previous.valid()) previous.wait();
        return makeWarmRenderer(sizes, makeLog_, &stopMaking_);
    });
}

void SceneFrames::takeOver() {
    renderer_ = making_.get();
    if (!renderer_) {
        unavailable_ = true;
        sayOnStderr("the 3D views stay dark: " + makeLog_);
        return;
    }
    software_ = gl::isSoftwareRenderer(renderer_->sceneRenderer().rendererName());
}

bool SceneFrames::ready() {
    if (making_.valid() && making_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) takeOver();
    return renderer_ != nullptr;
}

bool SceneFrames::waitUntilReady() {
    warm();
    if (making_.valid()) takeOver();
    return renderer_ != nullptr;
}

void SceneFrames::whenReady(std::function<void()> then) {
    if (ready() || unavailable_) return then();
    warm();
    if (waiting_.empty()) {
        readyLook_ = queue_.repeating(readyLookSeconds, [this] {
            if (ready() || unavailable_) tellWaiting();
        });
        readyDeadline_ = queue_.schedule(readyDeadlineSeconds, [this] { tellWaiting(); });
    }
    waiting_.push_back(std::move(then));
}

void SceneFrames::tellWaiting() {
    readyLook_.reset();
    readyDeadline_.reset();
    for (auto& then : std::exchange(waiting_, {}))
        then();
}

void SceneFrames::setPanelOpen(bool open) {
    panelOpen_ = open;
    if (open) {
        unused_.reset();
        warm();
    } else {
        dropWhenUnused();
    }
}

QImage SceneFrames::render(const scene::Scene& scene, const scene::Node& pov, QSize pixels, double time) {
    if (pixels.isEmpty()) return {};
    if (!ready()) {
        warm();
        return {};
    }
    const gl::Frame frame = renderer_->render(scene, pov, pixels.width(), pixels.height(), time);
    holdsTargets_ = true;
    queue_.debounce(idle_, releaseAfterSeconds, [this] { releaseTargets(); });
    if (!panelOpen_) dropWhenUnused();
    if (frame.rgba.empty()) return {};
    return QImage(frame.rgba.data(), frame.width, frame.height, frame.width * 4, QImage::Format_RGBX8888)
        .copy();
}

void SceneFrames::dropWhenUnused() {
    queue_.debounce(unused_, dropAfterSeconds, [this] { drop(); });
}

void SceneFrames::releaseTargets() {
    if (!renderer_) return;
    renderer_->releaseTargets();
    holdsTargets_ = false;
    // What the driver freed is mostly small blocks of the heap: give it back to the system.
    malloc_trim(0);
}

void SceneFrames::drop() {
    ready();
    if (making_.valid()) {
        // Still being made: this thread does not wait for it.
        dropWhenUnused();
        return;
    }
    idle_.reset();
    unused_.reset();
    holdsTargets_ = false;
    if (!renderer_) return;
    // The context, its programs, the uploads and, with the last context, the display go on a
    // thread of their own: the driver takes its time tearing them down.
    renderer_->release();
    dropping_ = std::async(std::launch::async, [renderer = std::move(renderer_)]() mutable {
        renderer.reset();
        malloc_trim(0);
    });
}

} // namespace vesk
