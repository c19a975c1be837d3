#pragma once
#include "app/options.hpp"
#include "engine/core/engine.hpp"

namespace app {
// Adds the frame systems (tweens, animation, input, physics, rendering, audio, UI) of a
// run: windowed runs draw with GL and play sound, headless ones do neither.
void InstallSystems(engine::Engine& engine, const RunOptions& options);
}  // namespace app
