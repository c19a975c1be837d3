#pragma once
#include "app/options.hpp"
#include "engine/core/engine.hpp"

namespace app {
// Adds the frame systems (physics, tweens, animation, rendering, input, audio) of a run.
void InstallSystems(engine::Engine& engine, const RunOptions& options);
}  // namespace app
