#include "game/rewards/next_level.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/trace.hpp"

namespace game {

void LoadNextLevel(engine::Engine& engine) {
  engine::Trace::Emit("replay");
  engine.scenes().LoadSceneAsync("MainMenu");
}

}  // namespace game
