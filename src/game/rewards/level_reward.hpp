#pragma once
// One entry of the reward list: the skin a player earns and how fast the progress
// towards it grows.
#include "engine/render/handles.hpp"
#include "game/state/player_prefs_manager.hpp"

namespace game {

struct LevelReward {
  int id = 1;  // within its rarity
  engine::Sprite spriteReward;
  PlayerPrefsManager::TypePlayer PlayerType = PlayerPrefsManager::TypePlayer::Common;
  // Percent added per shown level-complete panel; also the bar's speed in percent a second.
  float processValue = 0;
};

}  // namespace game
