/*
 * Passes the run's headless flag to the engine's installer and does nothing else.
 */
#include "app/systems.hpp"

#include "engine/runtime/install_systems.hpp"

namespace app {

void InstallSystems(engine::Engine& engine, const RunOptions& options) {
  engine::InstallSystems(engine, {.headless = options.headless});
}

}  // namespace app
