#include "app/runners.hpp"
#include "engine/core/log.hpp"

namespace app {

int RunWindowed(const RunOptions& options) {
  engine::Log("the window is not built yet: running the headless game");
  return RunHeadless(options);
}

}  // namespace app
