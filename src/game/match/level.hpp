#pragma once
// Turns the stored level number into a match: the level's record, the grid drawn by
// its weights, the platform material, the scenery and, at the tap, the opponents.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"
#include "game/shared/enemy_infor.hpp"
#include "game/shared/level_data.hpp"

namespace engine {
class MeshRenderer;
}

namespace game {

class EnemyAIController;
class EviromentController;
class TileMap;

class Level : public engine::Component, public engine::SharedInstance<Level> {
 public:
  static constexpr int kEnvironmentCount = 6;
  // Platform materials: the level data's platform 0..7 picks one.
  static constexpr int kPlatformCount = 8;

  const game::GameConfigData* GameConfigData = nullptr;
  const LevelResource* levelResource = nullptr;
  // The templates built into the game, for a level the loaded list leaves without one.
  const LevelResource* builtInResource = nullptr;
  EviromentController* enviromentController = nullptr;
  game::LevelData LevelData;
  engine::GameObject* Map3X3 = nullptr;
  engine::GameObject* Map4X4 = nullptr;
  engine::GameObject* WayPoint3X3 = nullptr;
  engine::GameObject* WayPoint4X4 = nullptr;
  std::vector<TileMap*> ListTileMap3X3;
  std::vector<TileMap*> ListTileMap4X4;
  std::vector<engine::MeshRenderer*> ListPlatform3X3;
  std::vector<engine::MeshRenderer*> ListPlatform4X4;
  std::vector<EnemyAIController*> ListEnemyAIController;
  engine::Material MaterialPlatform;

  void Awake() override;

  void ConfigLevelData();
  void ConfigEnviroment();
  static int GetPlatform(int platform);
  void ConfigPlatform(const std::vector<engine::MeshRenderer*>& ListFlatform);
  void SpawnEnemy();
  void SetEnemy(engine::GameObject* enemy, int temp);
  bool IsDifferenctPlayer(const LevelResource& resource, int index) const;
  void ConfigNewTurnTarget();
  // The stored level held to the level list: what every rule of the match plays.
  int LevelNumber() const;
  // A level number held to 1 .. the list's last level, as LevelNumber holds the stored one.
  int ClampToList(int level) const;

 private:
  // The templates of `resource` that have a character and, if `rules`, pass
  // IsDifferenctPlayer.
  std::vector<const engine::Prefab*> Templates(const LevelResource* resource, bool rules) const;
  std::vector<const engine::Prefab*> SpawnTemplates() const;
  void ShowGrid(bool is3X3);
  int DrawNextEnvironment(int current);
};

}  // namespace game
