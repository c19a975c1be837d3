/*
 * Builds the base engine first, since the installer needs one to fill.
 */
#include "support/engine_with_systems.hpp"

namespace test_support {

EngineWithSystems::EngineWithSystems(uint64_t seed, const engine::SystemOptions& options)
    : engine::Engine(seed), systems(engine::InstallSystems(*this, options)) {}

}  // namespace test_support
