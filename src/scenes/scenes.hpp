#pragma once
#include <string>

#include "engine/core/engine.hpp"

namespace scenes {
// Registers every scene and template of the game with the engine.
void RegisterScenes(engine::Engine& engine);
// The scene a run starts in.
std::string FirstSceneName();
}  // namespace scenes
