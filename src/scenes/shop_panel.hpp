#pragma once
// The skin shop of "MainMenu": the shop button on the main screen, the panel with one tab
// per rarity of the shop data, its grid of skin cells and action buttons, and the light
// under the character's stand.
#include "engine/core/engine.hpp"
#include "game/match/game_play_controller.hpp"
#include "scenes/game_assets.hpp"

namespace scenes {

void BuildShop(engine::Engine& e, const GameAssets& assets, game::GamePlayController& controller);

}  // namespace scenes
