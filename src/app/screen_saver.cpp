#include "app/screen_saver.hpp"

#include "engine/core/engine.hpp"
#include "engine/window/window.hpp"
#include "game/match/game_play_controller.hpp"

namespace app {

bool MatchBeingPlayed(const engine::Engine& engine) {
  const game::GamePlayController* match = game::GamePlayController::instance;
  return match && match->MatchPlaying() && !engine.frozen() && !engine.appPaused();
}

void FollowMatchWithScreenSaver(engine::Window& window, const engine::Engine& engine) {
  const bool playing = MatchBeingPlayed(engine);
  if (playing != window.screenSaverHeld()) window.HoldScreenSaver(playing);
}

}  // namespace app
