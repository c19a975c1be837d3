#pragma once
#include "engine/core/engine.hpp"

namespace scenes {
// The first scene: a loading bar that fills while "MainMenu" loads.
inline constexpr const char* kLoadingScene = "Loading";
void BuildLoadingScene(engine::Engine& engine);
}  // namespace scenes
