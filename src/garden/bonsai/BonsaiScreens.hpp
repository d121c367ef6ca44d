#pragma once

#include "garden/bonsai/BonsaiContent.hpp"
#include "shell/views/ScreenFactories.hpp"

#include <memory>

namespace vesk {

class BonsaiEngine;
class BonsaiThumbnails;
class MainQueue;
class RandomSource;
class SceneFrames;
class Store;
class TarnelUI;

// The pictures every live 3D view draws, made ready whenever the tarnel opens.
std::shared_ptr<SceneFrames> makeLiveFrames(TarnelUI& ui, MainQueue& queue);

// Hands the shell the bonsai tab and the growth-reveal panel. Both draw the engine's scene
// through `frames`; the tab's tree screen opens with its help as `help` says.
void addBonsaiScreens(ScreenFactories& screens, Store& store, TarnelUI& ui, RandomSource& random,
                      MainQueue& queue, BonsaiEngine& engine, BonsaiThumbnails& thumbnails,
                      const std::shared_ptr<SceneFrames>& frames, BonsaiContent::HelpAtStart help);

} // namespace vesk
