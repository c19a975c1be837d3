#pragma once
#include "engine/core/engine.hpp"
#include "game/shared/scene_names.hpp"

namespace scenes {
// A picture of the renderer at work, also its benchmark: the match scene's own arena (its
// camera, billboard, scenery sets and floors) with the 4x4 floor shown, pictures on its
// tiles and a scenery set with sky and fog, eleven characters on the rig in their skins
// with blob shadows, particle effects, and the match's own HUD (countdown and joystick).
using game::kRenderTestScene;
void BuildRenderTestScene(engine::Engine& engine);
}  // namespace scenes
