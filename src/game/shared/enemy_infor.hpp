#pragma once
// Opponent templates: one per skin, usable from a level on.
#include <vector>

#include "engine/core/resources.hpp"
#include "game/state/player_prefs_manager.hpp"

namespace game {

struct EnemyInfor {
  const engine::Prefab* PrefabEnemy = nullptr;
  PlayerPrefsManager::TypePlayer typeEnemy = PlayerPrefsManager::TypePlayer::Common;
  int id = 1;
  int levelCheck = 1;
};

struct LevelResource {
  std::vector<EnemyInfor> ListEnemy;
};

struct Enemy {
  enum NameEnemy { Enemy1 = 0, Enemy2 = 1, Enemy3 = 2 };
  NameEnemy enemy = Enemy1;
  int amount = 0;
};

}  // namespace game
