#pragma once
#include "engine/core/engine.hpp"
#include "game/shared/scene_names.hpp"

namespace scenes {
// The main menu and the match at once: the menu sits over the arena until the tap.
using game::kMainMenuScene;
void BuildMainMenuScene(engine::Engine& engine);
}  // namespace scenes
