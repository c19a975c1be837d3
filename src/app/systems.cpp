#include "app/systems.hpp"

namespace app {

void InstallSystems(engine::Engine& /*engine*/, const RunOptions& /*options*/) {}

}  // namespace app
