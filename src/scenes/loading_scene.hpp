#pragma once
#include "engine/core/engine.hpp"
#include "game/shared/scene_names.hpp"

namespace scenes {
// The first scene: a loading bar that fills while the main menu loads.
using game::kLoadingScene;
void BuildLoadingScene(engine::Engine& engine);
}  // namespace scenes
