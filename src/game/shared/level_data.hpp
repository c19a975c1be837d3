#pragma once
// One level's record in the level list, and the lists that hold the records.
#include <tuple>
#include <vector>

#include "engine/json/record.hpp"

namespace game {

struct LevelData {
  enum Platform {
    Platform1 = 0,
    Platform2 = 1,
    Platform3 = 2,
    Platform4 = 3,
    Platform5 = 4,
    Platform6 = 5,
    Platform7 = 6,
    Platform8 = 7
  };

  int level = 0;
  bool isLastLevel = false;
  // Grid weights in percent: entry 0 for 3x3, entry 1 for 4x4.
  std::vector<float> typeMapPercent = {0, 0};
  Platform platform = Platform1;
  int amountEnemy = 0;

  static constexpr auto kFields =
      std::make_tuple(engine::json::Field("level", &LevelData::level),
                      engine::json::Field("isLastLevel", &LevelData::isLastLevel),
                      engine::json::Field("typeMapPercent", &LevelData::typeMapPercent),
                      engine::json::Field("platform", &LevelData::platform),
                      engine::json::Field("amountEnemy", &LevelData::amountEnemy));
};

// The built-in level list kept with the game; entry n - 1 is level n.
struct GameConfigData {
  std::vector<game::LevelData> LevelData;
};

// The list's JSON shape: {"LevelData":[...]}.
struct ListLevelData {
  std::vector<game::LevelData> LevelData;

  static constexpr auto kFields =
      std::make_tuple(engine::json::Field("LevelData", &ListLevelData::LevelData));
};

}  // namespace game
