#pragma once
#include "engine/core/engine.hpp"

namespace scenes {
// Stands in for the game's scenes until the match is built: a spinning marker
// whose heartbeat shows the frame loop, delayed calls and routines at work.
inline constexpr const char* kPlaceholderScene = "Placeholder";
void BuildPlaceholderScene(engine::Engine& engine);
}  // namespace scenes
