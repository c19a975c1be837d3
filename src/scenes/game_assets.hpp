#pragma once
// Everything a run builds once and every scene reuses: the generated art (uploaded to
// the renderer when there is one), the level list, the opponent templates and the shop data. Kept
// across scene loads.
#include <vector>

#include "art/library.hpp"
#include "engine/core/component.hpp"
#include "game/match/enemy_infor.hpp"
#include "game/match/level_catalog.hpp"
#include "game/match/level_data.hpp"
#include "game/rewards/level_reward_data.hpp"
#include "game/rewards/shop_data.hpp"
#include "scenes/art_upload.hpp"

namespace scenes {

class GameAssets : public engine::Component, public engine::SharedInstance<GameAssets> {
 public:
  art::Library library;
  UploadedArt art;
  game::GameConfigData levels;
  std::vector<game::OpponentEntry> opponents;
  game::ShopData shop;
  game::LevelResource levelResource;
  // The templates of the built-in opponent list, for levels the loaded one cannot serve.
  game::LevelResource builtInLevelResource;
  // The reward list, each entry with its skin's portrait.
  game::LevelRewardData rewards;
  engine::Prefab fireWorkWin;
  engine::Prefab fireWorkBonus;

  void Awake() override { SetInstance(this); }

  // The run's assets, made on first use.
  static GameAssets& Get(engine::Engine& engine);
};

}  // namespace scenes
