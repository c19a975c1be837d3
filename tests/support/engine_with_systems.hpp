#pragma once
// An engine whose frame systems are added by engine::InstallSystems, as a run adds
// them: headless and all of them unless the options choose otherwise.
#include <cstdint>

#include "engine/core/engine.hpp"
#include "engine/runtime/install_systems.hpp"

namespace test_support {

class EngineWithSystems : public engine::Engine {
 public:
  explicit EngineWithSystems(uint64_t seed = 1, const engine::SystemOptions& options = {});

  engine::InstalledSystems systems;
};

}  // namespace test_support
