#pragma once
#include "engine/core/engine.hpp"

namespace scenes {
// The main menu and the match at once: the menu sits over the arena until the tap.
inline constexpr const char* kMainMenuScene = "MainMenu";
void BuildMainMenuScene(engine::Engine& engine);
}  // namespace scenes
