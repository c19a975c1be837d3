#pragma once
#include "engine/core/engine.hpp"
#include "game/flow/scene_names.hpp"

namespace scenes {
// A picture of the renderer at work, also its benchmark: the largest match floor (4x4
// tiles with pictures), the billboard, eleven characters on the rig in their skins with
// blob shadows, particle effects, a scenery set with sky and fog, and a 2D overlay.
using game::kRenderTestScene;
void BuildRenderTestScene(engine::Engine& engine);
}  // namespace scenes
