#pragma once
#include "engine/core/engine.hpp"
#include "game/shared/scene_names.hpp"

namespace scenes {
// The physics at work with nothing else: a floor, a few bodies dropping onto it
// (a crate into a trigger volume, a ball rolling through it, a pill beside it) and
// the volume logging every enter and leave.
using game::kPhysicsDropScene;
void BuildPhysicsDropScene(engine::Engine& engine);
}  // namespace scenes
